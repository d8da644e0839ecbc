// The timing of automatic playback on a monotonic clock (nanoseconds since
// playback started). Each row is due (T div 20) x 20 ms after the row before
// it, T being the step time of the row before, measured from when that row
// was due, not from when a timer happened to fire: lateness of one tick is
// not carried into the next, so the sequence keeps time with the music.
//
// After a row, timer 2 waits 40 ms, then timer 1 waits for the next row.
// When playback has fallen behind (a stall in the program) so far that the
// next row would get less than those 40 ms, the schedule starts afresh from
// the row just sent: rows keep their spacing and no backlog is sent in a burst.
#pragma once

#include <QtGlobal>

namespace PlaySchedule {

inline constexpr qint64 kNsPerMs = 1000000;
inline constexpr qint64 kFirstRowNs = 10 * kNsPerMs;   // the first row, after the start
inline constexpr qint64 kRescheduleNs = 40 * kNsPerMs;  // timer 2's wait after a row

// (T div 20) x 20 ms; a row below 20 ms counts as one 20 ms unit, the board's
// smallest, so that a sequence of such rows cannot send as fast as the
// program can run.
qint64 RowSpacingNs(int stepTimeMs);

struct Step {
  qint64 anchorNs;         // the moment the row counts as sent: when due, or now after a stall
  qint64 nextRowDueNs;     // when timer 1 sends the next row
  qint64 rescheduleDueNs;  // when timer 2 ends its wait (never after the next row is due)
};
// A row with step time `stepTimeMs`, due at `dueNs`, sent at `nowNs`.
Step PlanStep(qint64 dueNs, qint64 nowNs, int stepTimeMs);

// A timer period that fires at `dueNs`: rounded to the nearest millisecond,
// 0 when it is due already.
int PeriodMs(qint64 dueNs, qint64 nowNs);

// Timers fire in whole milliseconds and wake up a little late. Timer 1 is
// therefore set to fire kLeadNs before the row is due, and the step holds the
// row back until the moment it is due (at most kLeadNs + 1 ms), so that the
// row leaves on time to a fraction of a millisecond.
inline constexpr qint64 kLeadNs = 2 * kNsPerMs;
int StepTimerPeriodMs(qint64 rowDueNs, qint64 nowNs);
// How long a step that runs at `nowNs` holds a row due at `dueNs`.
qint64 HoldNs(qint64 dueNs, qint64 nowNs);

}  // namespace PlaySchedule
