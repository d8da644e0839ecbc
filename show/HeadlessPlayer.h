// Playing a sequence with no window (pelmora --play FILE): the play session
// (play/PlaySession.h) the window's 自动播放 plays through, hosted here with
// the file's rows and a media player of its own; the board line opened and
// reconnected as the window does, the remote control driving it through
// CRemoteTarget, the signals that end it and its lines on standard error.
// Runs under a QCoreApplication; everything here runs on its thread, the
// rows on the engine's.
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
#include "config/BoardConfig.h"
#include "safety/BoardSafety.h"
#include "media/ShowMusic.h"
#include "play/PlayHost.h"
#include "remote/RemoteTarget.h"
#include "sequence/PlaybackEngine.h"
#include "sequence/SequenceDocument.h"
#include "sync/SyncFollow.h"
#include "sync/SyncOptions.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CBoardWriter;
class CMediaService;
class CMSComm;
class CPlaySession;
class CPortWatch;
class CShowBoards;
class CRemoteControl;
class CSyncSender;
class CLtcSource;
class QTimer;

struct HeadlessSetup {
  ShowOptions show;
  SyncOptions sync;    // --sync-…: following a master, leading other players
  QString portDevice;  // --port; empty: the remembered port, else the default
  QString configDir;   // folder of config.ini
  // Makes the media layer; empty means the audio-only Qt Multimedia one
  // (no display needed). Tests give a fake.
  std::function<std::unique_ptr<CMediaService>()> mediaFactory;
};

class CHeadlessPlayer : public QObject, public CRemoteTarget, private CPlayHost, private CFollowedPlayer {
  Q_OBJECT
 public:
  explicit CHeadlessPlayer(HeadlessSetup setup, QObject* parent = nullptr);
  ~CHeadlessPlayer() override;

  // Opens the sequence, the port, the music and the listeners, and starts
  // playing. 0: running (the event loop ends it with QCoreApplication::exit);
  // else the exit code, the reason written to standard error.
  int Start();
  // Ends the run between two messages, with `code`, once written bytes left;
  // `home`: the home move goes out first when --home-on-exit asks for it.
  void Quit(int code, bool home = false);

  bool Play() override;
  void Stop() override;
  bool SelectLine(int line) override;
  RemoteStatus Status() override;
  void Home() override;
  void EmergencyStop() override;

  CPlaybackEngine& Engine();

 private:
  int OpenSequence(const QString& file);
  void AttachBoards();
  int OpenPort();
  QString WaitFor(const QString& device);
  // config.ini's safety sections: what is ignored said on standard error,
  // the lead-in (--lead-in instead when given) and the home move kept.
  void ReadSafety();
  void SendHome();  // the home pose over the home move's time, on every board
  void Begin(int line);

  // The session's host: the file's rows and the music's one device, opened
  // at the start and prepared again at every start of playback.
  std::vector<PlayRow> PlayRows() override { return m_rows; }
  PlayerNow Player() override { return m_music.Now(); }
  void OpenPlayer() override { m_music.Hold(); }
  void TogglePlayer() override { m_music.Toggle(); }
  void PausePlayer() override { m_music.Pause(); }  // prepared afresh at the next start
  void RowPlayed(int line, const Pose& pose, int stepTimeMs, int next) override;
  void PlayEnded() override;

  void Say(const QString& text) const;
  void SayVerbose(const QString& text) const;
  QString FileName() const;

  // Following a master (show/HeadlessSync.cpp): the file waits for its start.
  QString StartFollowing();
  QString StartChasing();  // --ltc
  void MakeFollower();
  bool HoldFile(const QString& file) override;
  std::vector<PlayRow> HeldRows() override { return m_rows; }
  bool PlaysHeld() override;
  void PrepareHeld() override;
  void PlayHeld(int line) override;
  void HaltHeld() override;
  void MasterStopped() override;
  // Leading other players (--sync-master).
  void StartLeading();
  void LeadFrom(int line);
  void LeadStop();
  std::optional<RemoteStatus::Sync> SyncStatus() const;

  HeadlessSetup m_setup;
  CSequenceDocument m_sequence;  // the file played
  std::vector<PlayRow> m_rows;
  CMSComm* m_comm;
  std::unique_ptr<CBoardWriter> m_writer;
  std::unique_ptr<CPlaySession> m_session;
  CPortWatch* m_watch;
  CShowBoards* m_boards;        // boards 2..8 with a device
  BoardSettings m_boardSettings;
  std::vector<BoardSafety> m_boardSafety;  // their home poses and speed limits
  CRemoteControl* m_remote = nullptr;
  CShowMusic m_music;  // --media
  QTimer* m_drain;
  bool m_quitting = false;
  int m_selected = 0;  // the line played next, 0-based
  Pose m_home{};        // the home pose, for --home-on-exit
  int m_homeMs = 0;     // the home move's duration
  QString m_openFile;  // the sequence whose rows are held
  CSyncFollow* m_follow = nullptr;  // --sync-remote, --ltc
  std::unique_ptr<CSyncSender> m_syncSender;
  CLtcSource* m_ltc = nullptr;
};
