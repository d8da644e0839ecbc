/*
 * Ties a media file to the open sequence: one function stores the song's path in the sequence's
 * database, the other reads it back and offers to open it. Both do nothing without an open file.
 */
#include "sequence/SongGlue.h"

#include "app/UiSeam.h"
#include "res/Strings.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SongStore.h"

#include <QFileInfo>

void KeepSongOfSequence(CSequenceDocument& sequence, const QString& mediaPath) {
  CSequenceDatabase& file = sequence.Database();
  if (!file.IsOpen()) return;
  try {
    WriteSongPath(file.Handle(), mediaPath);
  } catch (const CEngineError&) {
    // A read-only or locked file: the sequence names the song it named.
  }
}

QString SongChosenToOpen(QWidget* parent, CSequenceDocument& sequence, const QString& openMedia) {
  CSequenceDatabase& file = sequence.Database();
  if (!file.IsOpen()) return {};
  const QString song = ReadSongPath(file.Handle());
  // Asks only when the stored song differs from the media already open and still exists as a file.
  if (song.isEmpty() || song == openMedia || !QFileInfo(song).isFile()) return {};
  const QString ask = Str::T(Str::kOpenSequenceSong).arg(song);
  return Ui().MessageBox(parent, ask, MsgButtons::OkCancel, MsgIcon::None) == 1 ? song : QString();
}
