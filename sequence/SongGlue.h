// The window's side of the song kept in the sequence file
// (sequence/SongStore.h): a medium opened while a sequence is open becomes
// its song, and a sequence loaded that names a song on disk offers to open it.
#pragma once

#include <QString>

class CSequenceDocument;
class QWidget;

// Keeps `mediaPath` as the open sequence's song; nothing when no sequence is
// open. A file the engine cannot write keeps what it had: the medium opens
// all the same.
void KeepSongOfSequence(CSequenceDocument& sequence, const QString& mediaPath);

// The song the open sequence names, when it is a file on disk other than the
// medium open now (`openMedia`), and the operator chose to open it (OK in
// the question box); empty otherwise.
QString SongChosenToOpen(QWidget* parent, CSequenceDocument& sequence, const QString& openMedia);
