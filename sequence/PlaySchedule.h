// The timing of automatic playback on a monotonic clock (nanoseconds since
// playback started).
//
// Rows are timed at the board. The board acts on a timed move once its end
// byte (255) has arrived, and the line carries a byte in 10 bits / baud
// (1.04 ms at 9600), so a row of 3 bytes lands 3 ms after it is written and a
// row of 51 bytes 53 ms after. A row is therefore due when its end byte is to
// arrive, and it is written early by its own line time: its bytes x 10 bits /
// baud. A row whose early start would overlap the row before it, still on the
// line, is written as soon as the line is free.
//
// The first row of a playback is written when it comes (10 ms after the
// start), and the moment its end byte arrives is the anchor. Each later row is
// due (T div 20) x 20 ms after the row before it, T being the step time of the
// row before, measured from when that row was due, not from when a timer
// happened to fire: lateness of one tick is not carried into the next.
//
// After a row, timer 2 waits 40 ms; then timer 1 reads the next row early
// enough to know its length (the longest row's line time before it is due),
// and the row goes out at its write time.
//
// When the program falls behind (a stall), no backlog is ever sent in a burst:
//   - alone, when the next row would get less than 40 ms, the schedule starts
//     afresh from the row just sent, which keeps the rows' spacing;
//   - with music alongside, the music leads: the anchor is kept, the rows
//     whose time has passed are skipped, and the row due now is sent.
#pragma once

#include <QtGlobal>
#include <optional>

namespace PlaySchedule {

inline constexpr qint64 kNsPerMs = 1000000;
inline constexpr qint64 kFirstRowNs = 10 * kNsPerMs;   // the first row, after the start
inline constexpr qint64 kRescheduleNs = 40 * kNsPerMs;  // timer 2's wait after a row

// (T div 20) x 20 ms; a row below 20 ms counts as one 20 ms unit, the board's
// smallest, so that a sequence of such rows cannot send as fast as the
// program can run.
qint64 RowSpacingNs(int stepTimeMs);

// When a row whose end byte is due at `dueNs` goes on the line: early by its
// line time `lineNs`, but not before the line is free (`lineFreeNs`, the
// moment the end byte of the row before it arrives).
qint64 WriteTimeNs(qint64 dueNs, qint64 lineNs, qint64 lineFreeNs);

// When the end byte of a row written at `writeNs` arrives: its bytes follow
// those still on the line.
qint64 EndByteNs(qint64 writeNs, qint64 lineNs, qint64 lineFreeNs);

struct Start {
  qint64 writeNs;  // when the first row is written
  qint64 dueNs;    // when its end byte arrives: the anchor of the rows after it
  qint64 musicNs;  // when music alongside starts
};
// The first row, read at `nowNs`, `lineNs` on the line. Music alongside starts
// `offsetMs` after the board's first move (negative: before it); when it must
// start before the first row could arrive, the music starts at once and the
// first row waits for it. Without music pass 0.
Start PlanStart(qint64 nowNs, qint64 lineNs, int offsetMs);

struct Step {
  qint64 anchorNs;         // the moment the row counts as arrived: when due, or its end byte after a stall
  qint64 nextRowDueNs;     // when the next row's end byte is due
  qint64 rescheduleDueNs;  // when timer 2 ends its wait (never after timer 1 must read the next row)
};
// A row due at `dueNs`, written at `writeNs`, its end byte arriving at
// `endNs`, with step time `stepTimeMs`. `keepGrid`: music leads, the anchor is
// kept whatever happened. `longestLineNs`: the longest row's line time.
Step PlanStep(qint64 dueNs, qint64 writeNs, qint64 endNs, int stepTimeMs, qint64 longestLineNs, bool keepGrid);

// When timer 1 reads a row due at `dueNs`: the longest row's line time and
// kLeadNs before, so that once read and built the row, whatever its length,
// can be written on time.
qint64 ReadDueNs(qint64 dueNs, qint64 longestLineNs);

// With music leading: whether a row due at `dueNs`, `lineNs` on the line, that
// the program reaches late (at `nowNs`, after its write time) has passed. It
// has when, written now, its end byte would keep the next row, however long,
// from arriving on time.
bool RowPassed(qint64 dueNs, qint64 lineNs, int stepTimeMs, qint64 nowNs, qint64 lineFreeNs,
               qint64 longestLineNs);

// Music alongside starts when the media service gets to it, which for a
// medium it must first open can be up to a second after the command.
// Once it has played kMusicSettleMs, its position tells when it started: it
// has played `playedMs` (its position less the position it started from) at
// `nowNs`. The board's rows then move by the difference between that start
// and the start the schedule planned (`musicDueNs`), so that the board keeps
// with the music. Nothing (nullopt) until the music has settled; 0 for a
// difference beyond kMaxMusicShiftNs (the medium was moved meanwhile).
inline constexpr qint64 kMusicSettleMs = 20;
inline constexpr qint64 kMaxMusicShiftNs = 5000 * kNsPerMs;
std::optional<qint64> MusicShiftNs(qint64 musicDueNs, qint64 nowNs, qint64 playedMs);

// A timer period that fires at `dueNs`: rounded to the nearest millisecond,
// 0 when it is due already.
int PeriodMs(qint64 dueNs, qint64 nowNs);

// Timers fire in whole milliseconds and wake up a little late. A timer that
// writes is therefore set to fire kLeadNs before the write is due, and the
// tick holds the write back until the moment it is due (at most kLeadNs +
// 1 ms), so that the bytes leave on time to a fraction of a millisecond.
inline constexpr qint64 kLeadNs = 2 * kNsPerMs;
int StepTimerPeriodMs(qint64 writeNs, qint64 nowNs);
// How long a tick that runs at `nowNs` holds a write due at `dueNs`.
qint64 HoldNs(qint64 dueNs, qint64 nowNs);
// Whether a write due at `dueNs` is close enough to be held for in this tick.
bool WriteNow(qint64 dueNs, qint64 nowNs);

}  // namespace PlaySchedule
