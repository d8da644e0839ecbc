/*
 * Walks the rows once, laid end to end, and keeps those lying wholly inside the range.
 */
#include "sequence/LoopRange.h"

#include "sequence/PlaySchedule.h"

#include <algorithm>

LoopRange LoopBetween(qint64 aMs, qint64 bMs) {
  return {std::max<qint64>(0, std::min(aMs, bMs)), std::max<qint64>(0, std::max(aMs, bMs))};
}

LoopLines LinesInRange(const std::vector<int>& stepTimes, const LoopRange& range) {
  LoopLines lines;
  if (range.toMs <= range.fromMs) return lines;
  qint64 start = 0;
  for (int i = 0; i < int(stepTimes.size()); ++i) {
    const qint64 end = start + PlaySchedule::RowSpacingNs(stepTimes[size_t(i)]) / PlaySchedule::kNsPerMs;
    if (end > range.toMs) break;  // this row and every later one end past the range
    if (start >= range.fromMs) {
      if (lines.first < 0) {
        lines.first = i;
        lines.startMs = start;
      }
      lines.last = i;
      lines.endMs = end;
    }
    start = end;
  }
  return lines;
}
