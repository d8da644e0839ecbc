// Playing a sequence to the board with its music: one session for the
// window's 自动播放 and for show mode (pelmora --play). It owns the playback
// engine (sequence/PlaybackEngine.h), the music's preparation
// (sequence/MusicPrepare.h), the watch of the music's position, the wrap and
// loop rules and the line's place, and reaches the rows, the media player and
// the display only through its host (play/PlayHost.h). Runs on the host's
// thread; the rows go out on the engine's.
//
// Rules:
//   - a line's place on the music's axis is the rows before it laid end to
//     end, each as long as playback holds it (PlaySchedule::RowSpacingNs);
//     the music plays from the start line's place;
//   - before the first row a Stopped player is opened, held at the place and
//     prepared (CMusicPrepare: its start-up lag learned); a Paused one is set
//     to the place; a Playing one is left playing;
//   - the player's toggle is made when the engine says the music is due (at
//     the board's first move plus the latency, early by the start-up lag):
//     a held medium starts and leads (the rows follow its clock, watched for
//     kMusicWatchMs), a playing one pauses and the rows go alone;
//   - at each wrap to line 1 a medium that plays and has reached its end
//     (within kEndMarginMs of its length) starts again from line 1's place
//     and with it (from that much further on as it takes to start, its
//     start-up lag); one still playing goes on. Its place at the
//     wrap is where it would be in step with the rows when it is behind them
//     by no more than a start-up lag can make it (CMusicPrepare::kLongestLagMs),
//     else its position: a restart that started late does not keep the next
//     wrap from restarting it;
//   - while a loop range holds whole rows, playback starts from its first
//     line, and at each wrap to it the music playing goes back to that line's
//     place, whatever its position;
//   - stopping drops a row not yet written and pauses a medium that plays or
//     is held; a Stopped player is left alone;
//   - with a lead-in (SetLeadIn), every start from stopped first sends one
//     timed move to the start line's pose over the lead-in, through the
//     writer (and to each other board line's, its own pose), and waits until
//     the boards have made it (the lead-in from the last byte of the longest); only then does the music's preparation and the rows
//     begin, as without one, the music's place unchanged. A stop during it
//     ends it; a recording pass has none;
//   - with an outside clock (CPlaybackEngine::SetClock), the music follows
//     the clock as the rows do (play/MusicFollow.h) instead of leading them,
//     and a start waits for nothing: the lead-in and the music's preparation
//     go out beforehand, with Prepare, and a medium not prepared by the
//     start is held at the place and started with the clock as it is.
#pragma once

#include "play/PlayHost.h"
#include "sequence/LoopRange.h"
#include "sequence/PlaybackEngine.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBoardWriter;
class CMusicFollow;
class CMusicPrepare;
class QTimer;

class CPlaySession : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kEndMarginMs = 60;  // a medium this close to its length is at its end

  CPlaySession(CPlayHost& host, CBoardWriter* writer, QObject* parent = nullptr);
  ~CPlaySession() override;  // stops the engine

  // Plays from `line` (a loop range's first line instead, while one holds);
  // false when the engine is busy (a recording pass) or already playing.
  bool Start(int line);
  // A start from `line` is coming (a master opened the sequence): the
  // lead-in goes out now and a chosen medium is prepared at the line's
  // place, so that the start waits for neither. Nothing while playing.
  void Prepare(int line);
  // Times the music following an outside clock was set to it.
  qint64 MusicSeeks() const;
  void Stop();
  // The pass being played is the last: it ends as a play once does (PlayEnded).
  void EndAfterPass() { m_engine.EndAfterPass(); }
  bool IsPlaying() const { return m_playing; }
  // The line whose row went out last (the move the board is making), -1
  // when stopped or before the first row.
  int RowBeingPlayed() const { return m_playing ? m_lineSent : -1; }
  // The line sent next, as the engine has it.
  int NextLine() const;
  // The operator chose `line` to be sent next.
  void SelectNext(int line);
  // The host's rows changed: a new snapshot goes to the engine (one for a burst).
  void RowsChanged();

  // Settings kept across playbacks.
  void SetPlaysOnce(bool once) { m_once = once; }
  bool PlaysOnce() const { return m_once; }
  // How much later than the board's first move the music starts, ms (negative: earlier).
  void SetLatency(int ms) { m_latencyMs = ms; }
  int Latency() const { return m_latencyMs; }
  // The slow lead-in before a start from stopped, ms (0: none).
  void SetLeadIn(int ms) { m_leadInMs = ms; }
  int LeadIn() const { return m_leadInMs; }
  // While the lead-in runs: how long it has left, ms; -1 otherwise.
  qint64 LeadInLeftMs() const;
  // The line's rate the rows are written early for; 0: written when due.
  void SetLineRate(qint32 baud) { m_baud = baud; }
  // A range of the music's axis to loop over (none: no loop); a change takes effect while playing.
  void SetLoopRange(std::optional<LoopRange> range);
  std::optional<LoopRange> LoopRangeSet() const { return m_loopRange; }
  // The line playback starts from for `line` chosen: a loop range's first line, while one holds.
  int StartLine(int line);

  // A recording pass: the rows from `line` on, played once, the channels
  // `skip` marks left alone (`boards`: those of boards 2, 3, ...), no music,
  // nothing shown. Playback is stopped first.
  void PlayUnder(int line, const ChannelFlags& skip, const std::vector<ChannelFlags>& boards = {});
  void StopUnder();

  // 急停: playback and a recording pass's rows stop at once (the engine
  // writes nothing more), then the board's line gets the hold
  // (CBoardWriter::SendHold), and so does the line of every other board the
  // engine plays to (SetBoardLines). Returns board 1's hold's bytes.
  QByteArray EmergencyStop();
  // Since the last emergency stop, until the next start.
  bool EmergencyStopped() const { return m_estopped; }

  CPlaybackEngine& Engine() { return m_engine; }
  // Called on the engine's thread after each row is written, if set.
  std::function<void(const WrittenRow&)> onRowWritten;

 private:
  void StartRows(int line);  // the music prepared, then the rows
  // The medium opened, prerolled and held at `fromMs`; `ready` once prepared.
  void HoldMusicAt(qint64 fromMs, std::function<void()> ready);
  // Sends the lead-in's move to `row` on every board; the longest line time of them, ns.
  qint64 LeadInMoveNs(const PlayRow& row);
  void Run(int line);
  void PushRows();   // a snapshot of the host's rows to the engine
  void ApplyRows();  // the snapshot held to the engine, with the loop that holds now
  qint64 PlaceOf(int line) const;
  PlayLoop LoopNow() const;
  void OnRowSent(int line, const Pose& pose, int stepTimeMs, int next);
  void OnMusicDue(qint64 fromMs, bool wrapped);
  void OnMusicLoops(qint64 fromMs);
  void RestartAtWrap(const PlayerNow& player, qint64 fromMs);
  void WatchMusic();
  bool Clocked() { return m_engine.Clock() != nullptr; }
  void StartLeadIn(int line, std::function<void()> then);
  void FollowClock();

  CPlayHost& m_host;
  CBoardWriter* m_writer;
  CPlaybackEngine m_engine;
  CMusicPrepare* m_prepare;  // readies a stopped medium before the first row
  QTimer* m_musicWatch;      // samples the medium's position for the engine
  QTimer* m_leadIn;          // the lead-in's end, while it runs
  QTimer* m_clockWatch;      // the music kept on an outside clock
  std::unique_ptr<CMusicFollow> m_follow;
  qint64 m_leadInEndMs = 0;  // on QDateTime's clock
  qint64 m_musicWatchUntil = 0;
  std::vector<PlayRow> m_rows;  // the snapshot the engine has
  bool m_playing = false;
  bool m_rowsQueued = false;
  int m_lineSent = -1;
  bool m_once = false;
  int m_latencyMs = 0;
  qint32 m_baud = 0;
  qint64 m_musicFromMs = 0;
  // How far the music is ahead of the pass's axis (music that went on
  // through a wrap: one pass more each time), for its place at a wrap.
  qint64 m_musicAheadMs = 0;
  std::optional<LoopRange> m_loopRange;
  bool m_estopped = false;
  int m_leadInMs = 0;
};
