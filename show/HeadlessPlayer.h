// Playing a sequence with no window (pelmora --play FILE): the playback
// engine (sequence/PlaybackEngine.h) fed as the window's playback feeds it,
// the board line opened and reconnected as the window does, music started as
// the window's playback starts it, and the remote control driving it through
// CRemoteTarget. Runs under a QCoreApplication; everything here runs on its
// thread, the rows on the engine's.
//
// Invariants:
//   - the bytes and their times at the board are those of 自动播放 from the
//     same line: one board writer, its last-sent table starting at 125, the
//     rows early by their line time;
//   - the process ends only between messages: a quit stops the engine (a row
//     not yet written is dropped) and waits for what was written to leave;
//   - standard error gets one line at the start, one with the priority the
//     playback thread was granted and one at the end, more only when verbose
//     (and errors that end the run).
#pragma once

#include "app/StartupOptions.h"
#include "remote/RemoteTarget.h"
#include "sequence/PlaybackEngine.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CBoardWriter;
class CMediaService;
class CMusicPrepare;
class CMSComm;
class CPortWatch;
class CRemoteControl;
class QTimer;

struct HeadlessSetup {
  ShowOptions show;
  QString portDevice;  // --port; empty: the remembered port, else the default
  QString configDir;   // folder of config.ini
  // Makes the media layer; empty means the audio-only Qt Multimedia one
  // (no display needed). Tests give a fake.
  std::function<std::unique_ptr<CMediaService>()> mediaFactory;
};

class CHeadlessPlayer : public QObject, public CRemoteTarget {
  Q_OBJECT
 public:
  explicit CHeadlessPlayer(HeadlessSetup setup, QObject* parent = nullptr);
  ~CHeadlessPlayer() override;

  // Opens the sequence, the port, the music and the listeners, and starts
  // playing. 0: running (the event loop ends it with QCoreApplication::exit);
  // else the exit code, the reason written to standard error.
  int Start();
  // Ends the run between two messages, with `code`, once written bytes left.
  void Quit(int code);

  bool Play() override;
  void Stop() override;
  bool SelectLine(int line) override;
  RemoteStatus Status() override;

  CPlaybackEngine& Engine() { return *m_engine; }

 private:
  int OpenSequence();
  int OpenPort();
  QString WaitFor(const QString& device);
  void Begin(int line);
  void Run(int line);
  void End();
  void OnRowSent(int line, const Pose& pose, int stepTimeMs, int next);
  void OnMusicDue(qint64 fromMs, bool wrapped);
  void WatchMusic();
  qint64 PlaceOf(int line) const;
  void Say(const QString& text) const;
  void SayVerbose(const QString& text) const;
  QString FileName() const;

  HeadlessSetup m_setup;
  std::vector<PlayRow> m_rows;
  CMSComm* m_comm;
  std::unique_ptr<CBoardWriter> m_writer;
  std::unique_ptr<CPlaybackEngine> m_engine;
  CPortWatch* m_watch;
  CRemoteControl* m_remote = nullptr;
  std::unique_ptr<CMediaService> m_media;
  unsigned m_mediaDevice = 0;
  bool m_musicPlaying = false;  // started by a playback and not paused since
  int m_latencyMs = 0;
  qint64 m_musicFromMs = 0;
  CMusicPrepare* m_prepare;  // readies the medium before the first row
  QTimer* m_musicWatch;
  qint64 m_musicWatchUntil = 0;
  QTimer* m_drain;
  bool m_playing = false;
  bool m_quitting = false;
  int m_selected = 0;  // the line played next, 0-based
};
