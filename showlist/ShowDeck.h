// The deck of a show run with no window: each item played through the one
// play session (play/PlaySession.h) as pelmora --play plays its file, its
// rows read from its sequence file when it starts (kept while the file is
// unchanged) and its music opened on the audio-only media service and
// prepared by the session before the first row.
//
//   - an item ends as a play once ends (PlayEnded), or after the pass being
//     played when asked (the engine plays once from there);
//   - a graceful stop drops the row not yet written, waits out the row the
//     board is making, then sends the home pose over the lead-in (safety/),
//     each board its own;
//   - the stop now is the emergency stop's hold: playback's rows stop at once
//     and each board's line gets the hold (CPlaySession::EmergencyStop, on
//     board 1 and every board line of the engine); nothing more follows it;
//   - with boards 2..8 (show/ShowBoards.h), each row also goes to each of
//     them, as pelmora --play plays a file;
//   - following another player (FollowNext): the next item played plays
//     once from the line given, its rows and music on that player's clock;
//     every other item plays on the deck's own, as without one.
#pragma once

#include "config/BoardConfig.h"
#include "safety/BoardSafety.h"
#include "media/ShowMusic.h"
#include "play/PlayHost.h"
#include "sequence/SequenceDocument.h"
#include "showlist/ItemDeck.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <map>
#include <memory>

class CBoardWriter;
class CMediaService;
class CPlaySession;
class CShowBoards;
class QTimer;

struct ShowDeckSetup {
  CBoardWriter* writer = nullptr;
  std::function<qint32()> lineRate;  // the board line's rate now
  int latencyMs = 0;                 // the music's latency (config.ini)
  Pose home{};                       // the home pose and its move's duration
  int homeMoveMs = 2000;
  std::vector<BoardSafety> boardSafety;  // boards 2..8's home poses (and limits)
  std::function<std::unique_ptr<CMediaService>()> mediaFactory;  // empty: the audio-only one
  // Boards 2..8: their lines (none: board 1 alone) and their channels.
  CShowBoards* boards = nullptr;
  BoardSettings boardSettings;
};

class CShowDeck : public QObject, public CItemDeck, private CPlayHost {
  Q_OBJECT
 public:
  explicit CShowDeck(ShowDeckSetup setup, QObject* parent = nullptr);
  ~CShowDeck() override;

  bool Play(const ShowItem& item, bool loop, QString* why) override;
  void Interrupt() override;
  void StopNow() override;
  void StopGraceful() override;
  void EndAfterPass() override;
  bool IsPlaying() const override { return m_playing; }
  int Pass() const override { return m_playing ? m_pass : 0; }

  CPlaySession& Session() { return *m_session; }

  // Following another player: the next Play plays from `line` on `clock`
  // (-1: on its own clock again).
  void FollowNext(int line, CPlayClock* clock);
  // Whether the item playing follows a clock (it may be halted).
  bool Following() const { return m_playing && m_following; }
  // The rows of `sequence` as its item plays them; none when it cannot be read.
  std::vector<PlayRow> RowsOf(const QString& sequence);
  // A start of `item` on `clock` is coming: its lead-in and music readied now (not while one plays).
  void Prepare(const ShowItem& item, CPlayClock* clock);
  // The item following stops at once but stays the one playing, until
  // Resume plays it from `line` or EndFollowed ends it as its end does.
  void Halt();
  bool Halted() const { return m_halted; }
  void Resume(int line);
  void EndFollowed();

  // Leading other players: a start (the sequence, its music, the place) as
  // an item's rows start, a stop as they stop; the rows written.
  std::function<void(const QString& sequence, const QString& media, qint64 placeNs)> onStarted;
  std::function<void()> onStopped;
  // The music's position while it plays, ms; 0 otherwise.
  qint64 MusicMs() const;
  // Whether playback has stopped with every row written (a quit may end the run).
  bool Idle() const { return !m_playing; }

 private:
  bool LoadRows(const QString& path, QString* why);
  bool OpenMusic(const QString& path, QString* why);
  void CloseMusic();
  void EmergencyHold();
  void Finish();
  void StopRows();  // the session stopped, the players led told
  bool StartRows(int line);

  std::vector<PlayRow> PlayRows() override { return m_rows; }
  PlayerNow Player() override { return m_music.Now(); }
  void OpenPlayer() override { m_music.Hold(); }
  void TogglePlayer() override { m_music.Toggle(); }
  void PausePlayer() override { m_music.Pause(); }
  void RowPlayed(int line, const Pose& pose, int stepTimeMs, int next) override;
  void PlayEnded() override;

  ShowDeckSetup m_setup;
  std::unique_ptr<CPlaySession> m_session;
  CSequenceDocument m_sequence;  // the item's file, while its rows are read
  std::vector<PlayRow> m_rows;
  struct Read {
    QDateTime modified;
    std::vector<PlayRow> rows;
  };
  std::map<QString, Read> m_read;  // rows read, by file
  CShowMusic m_music;  // the item's music
  bool m_playing = false;
  int m_pass = 0;
  int m_lastLine = -1;
  int m_lastStepMs = 0;
  QElapsedTimer m_sinceRow;  // since the row being played went out
  QTimer* m_graceful;        // the row's rest, then the home move
  bool m_homeSent = false;
  int m_followLine = -1;  // the next Play's line on m_followClock; -1: none
  CPlayClock* m_followClock = nullptr;
  bool m_following = false;
  bool m_halted = false;
  QString m_prepared;  // the item's sequence and music readied by Prepare
  ShowItem m_item;     // the item playing
};
