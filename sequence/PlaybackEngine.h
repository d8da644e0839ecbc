// Automatic playback apart from the window: a thread of its own decides when
// each row goes out and writes it through the board writer, on the schedule of
// sequence/PlaySchedule.h (rows timed at the board, early by their line time,
// music leading after a stall), waiting on a monotonic clock to a fraction of
// a millisecond. Nothing it does waits for the thread that drives it: what it
// did is reported through signals, queued to that thread, which shows it when
// it can; a late display never moves a row.
//
// It plays a snapshot of the sequence's rows (SetRows), taken afresh after
// every change, so an edited row goes out at its turn. The line sent next is
// its own; SelectNext makes another line the next one (an operator's choice).
//
// Invariants:
//   - rows go out one whole message at a time, through CBoardWriter only; a
//     stop never leaves half a message on the line;
//   - the first row is written 10 ms after Start (later only for music that
//     must start before it), each later row (T div 20) x 20 ms after the row
//     before it, T its step time, from when that row was due;
//   - with music leading, rows whose time has passed are skipped, never sent
//     in a burst; alone, after a stall the schedule restarts from the row sent;
//   - while a loop holds (SetLoop), no line outside it is sent, and the music
//     goes back with each wrap at the loop's first row's time;
//   - with an outside clock (SetClock, sequence/PlayClock.h), each line's
//     start is due when the clock says: the clock may move it (a slew), or
//     send the engine on from the first line at or after the clock's place,
//     due when the clock reaches it (a seek); a row is never due before it
//     could be written, and nothing else of the schedule changes. Without
//     one, nothing changes at all.
#pragma once

#include "link/NotYetSent.h"
#include "sequence/PlayClock.h"
#include "link/RateCode.h"
#include "sequence/PlayTiming.h"

#include <functional>

#include <QObject>
#include <QMetaType>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CBoardWriter;

// One row of the snapshot: its step time and pose. An eased row carries the
// sub-moves it is sent as (sequence/EasedPlayRows.h): they go out in order,
// each a timed move spaced by its own step time, while the row stays the
// line being sent (until its last sub-move the line sent next is the row
// itself); each is reported as the row's line with the row's own step time
// and the sub-move's pose. A new snapshot in the middle of a row goes on with the same
// sub-move; a line chosen anew starts at its first.
//
// With boards beyond board 1 (SetBoardLines), `boards` holds their poses:
// boards[k - 2] board k's, sent with the line's own step time at its first
// (or only) message; a board the row has no pose for, and every board at a
// later sub-move, gets the message of no change. A sub-move of an eased row
// (sequence/EasedBoards.h) may carry `boardSteps`: each board's message there
// is then its pose in `boards` with that step time (0: the message of no
// change).
struct PlayRow {
  int stepTimeMs = 0;
  Pose pose{};
  std::vector<PlayRow> subMoves;
  std::vector<Pose> boards;
  std::vector<int> boardSteps;
};

// The line of a board beyond board 1: its number (2..8), its own writer and
// the rate of its own line.
struct BoardLine {
  int board = 2;
  CBoardWriter* writer = nullptr;
  qint32 baud = 9600;
};

struct PlaybackOptions {
  bool once = false;          // stop after the last line instead of going on with the first
  bool musicToggle = false;   // MusicDue at the board's first move + musicOffsetMs
  bool musicLeads = false;    // that toggle starts the music: rows keep its grid and follow its clock
  int musicOffsetMs = 0;      // the music that much after the first move (negative: before)
  qint64 musicFromMs = 0;     // where the music starts from (its position at the toggle)
  int musicStartLagMs = 0;    // the medium moves that long after it is told to: the toggle goes out as early
  qint32 baud = 9600;         // the line's rate; 0: written when due, as if the line took no time
};

// A loop over lines first..last of the snapshot (a range chosen on the
// timeline): after line last the engine goes on with line first, a line
// chosen outside the loop is not sent (line first goes instead), and music
// alongside is set back to `musicFromMs` when line first is due again.
// first < 0, or lines the snapshot does not hold: no loop.
struct PlayLoop {
  int first = -1;
  int last = -1;
  qint64 musicFromMs = 0;
};

// What the system granted the playback thread.
struct PlaybackPriority {
  enum Kind { RealTime, Raised, Normal } kind = Normal;
  int value = 0;  // SCHED_FIFO priority, or the nice value
};

class CPlaybackEngine : public QObject {
  Q_OBJECT
 public:
  explicit CPlaybackEngine(CBoardWriter* writer, QObject* parent = nullptr);
  ~CPlaybackEngine() override;  // stops

  void SetRows(std::vector<PlayRow> rows);
  // The line sent next (the operator chose it); out of range: nothing is sent until another is chosen.
  void SelectNext(int line);
  int NextLine() const;
  // Channels playback must leave alone (true: not sent); all sent by default.
  // `boards`: those of boards 2, 3, ... in order (none: every one sent).
  void SetChannelMask(const ChannelFlags& skip, const std::vector<ChannelFlags>& boards = {});
  // Loops from the next row on (kept across starts until set again); while
  // it holds, playing once does not end playback.
  void SetLoop(const PlayLoop& loop);
  // The boards beyond board 1 each row also goes to (set before Start; none
  // by default). Each board's message is written early by its own line
  // time, so that every board's end byte of a row arrives when the row is
  // due; board 1's keeps the schedule.
  void SetBoardLines(std::vector<BoardLine> lines);
  std::vector<BoardLine> BoardLines() const;

  // An outside clock the lines' starts follow (null: none); set before Start,
  // kept across starts until set again. Not owned.
  void SetClock(CPlayClock* clock);
  CPlayClock* Clock() const;
  // The place of `line` on the sequence's axis (the rows before it, each as
  // long as playback holds it), ns; the line count's place is the end.
  qint64 PlaceOfLine(int line) const;
  // The first line at or after `placeNs`; the line count when none is.
  int LineAtPlace(qint64 placeNs) const;

  // Starts from `line`; false when already playing. A thread that ended by
  // itself (played once to the end) is joined first.
  bool Start(int line, const PlaybackOptions& options);
  // Returns once the thread has ended; a row not yet written is dropped.
  void Stop();
  // Playing on: the pass being played is the last, as though started to play
  // once (the last row holds its step time, then Finished). Start clears it.
  void EndAfterPass() { m_endAfterPass = true; }
  // From Start until Stop, or until playing once ends by itself (false by
  // the time Finished is emitted).
  bool IsPlaying() const { return m_playing; }

  // The music's position `positionMs`, sampled at `atNs` (NowNs()) by the
  // thread that owns the medium: once it shows when the music really started,
  // the rows move by the difference.
  void MusicPosition(qint64 positionMs, qint64 atNs);
  qint64 NowNs() const;  // the engine's clock: nanoseconds since Start
  qint64 StartNs() const { return m_startNs; }  // Start on std::chrono::steady_clock, ns

  // Called on the engine's thread after each write (benchmarks, tests); set before Start.
  std::function<void(const WrittenRow&)> onRowWritten;
  // What the last playback did (read after Stop).
  int SkippedRows() const { return m_skipped; }
  qint64 MusicShiftNs() const { return m_musicShift; }

 signals:
  // Row `line` went out; `next` is the line sent next (-1: none, playing once).
  void RowSent(int line, Pose pose, int stepTimeMs, int next);
  // The media toggle is due now: music from `fromMs` (a wrap to the first line: 0).
  void MusicDue(qint64 fromMs, bool wrapped);
  // The rows went back to the loop's first line: the music is due at `fromMs` now.
  void MusicLoops(qint64 fromMs);
  void Finished();  // played once to the end; the thread has stopped
  void PriorityGranted(PlaybackPriority granted);  // once per process, at the first start

 private:
  enum class Wake { Reached, Stopped };
  void Run();
  void EndByItself();  // played once to the end: not playing, then Finished
  Wake WaitUntil(qint64 targetNs, qint64* shiftInto = nullptr);
  void MusicNowIfDue();
  // `rowStart`: the first (or only) message of the line; `rowStepTimeMs` the line's own.
  bool TakeRow(int& line, PlayRow& row, bool& last, bool* rowStart = nullptr, int* rowStepTimeMs = nullptr);
  bool Looping(int count) const;  // with the lock held
  bool LoopedBack(int line, int previousLine, qint64 dueNs);
  // Writes the row to board 1 at `write` and to every other board at its own
  // write time for `due`, in the order of those times; false when stopped.
  // Moves `due` and `write` by a shift the music asked for meanwhile.
  struct Written {
    qint64 writeNs = 0;
    qint64 endNs = 0;
    QByteArray bytes;
  };
  // Board `slot + 2`'s message of the row: its pose and step time.
  struct BoardMove {
    Pose pose;
    int stepTimeMs;
  };
  static BoardMove BoardMoveOf(const PlayRow& row, bool rowStart, int rowStepTimeMs, size_t slot,
                               const CBoardWriter& writer);
  // The longest line time of the row's messages to the other boards (0: none).
  qint64 BoardsLineNs(const PlayRow& row, bool rowStart, int rowStepTimeMs) const;
  bool WriteToAll(const PlayRow& row, bool rowStart, int rowStepTimeMs, const ChannelFlags& skip, qint64& due,
                  qint64& write, qint64& lineFree, Written& board1);
  bool FollowClock(int& line, PlayRow& row, bool& last, bool& rowStart, int& rowStepTimeMs, qint64& lineNs,
                   qint64& due, qint64 earliestDue, bool first, const ChannelFlags& skip);

  CBoardWriter* m_writer;
  std::vector<BoardLine> m_boardLines;
  std::vector<qint64> m_boardFree;  // per board line: when its last end byte arrives
  std::thread m_thread;
  bool Once() const { return m_options.once || m_endAfterPass; }
  std::atomic<bool> m_endAfterPass{false};  // EndAfterPass: played once from here on
  std::atomic<bool> m_playing{false};  // set by Start, cleared by the thread as it ends (and by Stop)
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::vector<PlayRow> m_rows;
  std::vector<qint64> m_places;  // each line's place, and the end's
  CPlayClock* m_clock = nullptr;
  int m_next = -1;
  int m_nextSub = 0;  // the sub-move of line m_next sent next
  ChannelFlags m_skip{};
  std::vector<ChannelFlags> m_skipBoards;  // boards 2, 3, ...
  PlaybackOptions m_options;
  qint64 m_startNs = 0;  // steady clock at Start
  // Music: the toggle still due, and the watch of its position.
  bool m_musicPending = false;
  qint64 m_musicDueNs = -1;     // when the music should be moving
  qint64 m_musicToggleNs = -1;  // when MusicDue is emitted for it
  bool m_musicWrapped = false;  // the toggle due is for a wrap to the first line
  PlayLoop m_loop;
  qint64 m_musicLoopFrom = -1;  // the toggle due is a loop's: the music goes back to this
  bool m_musicWatch = false;
  qint64 m_musicWatchUntilNs = 0;
  qint64 m_pendingShift = 0;
  std::atomic<qint64> m_musicShift{0};
  std::atomic<int> m_skipped{0};
};

Q_DECLARE_METATYPE(PlaybackPriority)
