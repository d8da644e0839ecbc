// A range chosen on the timeline's ruler, played again and again, and the
// lines it plays. Times are on the timeline's axis: the rows laid end to end
// from 0, each as long as playback holds it ((T div 20) x 20 ms, at least
// 20 ms: PlaySchedule::RowSpacingNs), so that a row's start is the music's
// place when it goes out. No widgets.
//
// Invariants of the lines of a range (when it has any):
//   - first <= last; every line from first to last lies wholly within the
//     range: startMs >= fromMs and endMs <= toMs;
//   - first is the first line that starts at or after the range's start,
//     last the last line that ends at or before the range's end; the loop
//     wraps at the end of line last (endMs), back to the start of line first
//     (startMs), the range's start aligned to a row;
//   - a range that holds no whole row (empty, inside one row, past the end)
//     has no lines: playback then goes through the rows as without one.
#pragma once

#include <QtGlobal>
#include <vector>

struct LoopRange {
  qint64 fromMs = 0;
  qint64 toMs = 0;
  bool operator==(const LoopRange& o) const { return fromMs == o.fromMs && toMs == o.toMs; }
  bool operator!=(const LoopRange& o) const { return !(*this == o); }
};

// The range between two times in either order, from 0 on.
LoopRange LoopBetween(qint64 aMs, qint64 bMs);

struct LoopLines {
  int first = -1;      // the line played first and after each wrap (-1: none)
  int last = -1;       // the line after which playback wraps
  qint64 startMs = 0;  // where line first starts: the music's place at each wrap
  qint64 endMs = 0;    // where line last ends
  bool IsSet() const { return first >= 0; }
};

// The lines of `range` for rows of these step times.
LoopLines LinesInRange(const std::vector<int>& stepTimes, const LoopRange& range);
