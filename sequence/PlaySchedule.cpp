#include "sequence/PlaySchedule.h"

#include <algorithm>

namespace PlaySchedule {

qint64 RowSpacingNs(int stepTimeMs) { return qint64(std::max(stepTimeMs / 20, 1)) * 20 * kNsPerMs; }

qint64 WriteTimeNs(qint64 dueNs, qint64 lineNs, qint64 lineFreeNs) { return std::max(dueNs - lineNs, lineFreeNs); }

qint64 EndByteNs(qint64 writeNs, qint64 lineNs, qint64 lineFreeNs) { return std::max(writeNs, lineFreeNs) + lineNs; }

Start PlanStart(qint64 nowNs, qint64 lineNs, int offsetMs) {
  const qint64 base = std::max(nowNs, kFirstRowNs);
  const qint64 offset = qint64(offsetMs) * kNsPerMs;
  // The board's first move is the first row's end byte; a music start more
  // than the row's line time ahead of it holds the row back instead.
  const qint64 due = base + std::max(lineNs, -offset);
  return {due - lineNs, due, due + offset};
}

Step PlanStep(qint64 dueNs, qint64 writeNs, qint64 endNs, int stepTimeMs, qint64 longestLineNs, bool keepGrid) {
  const qint64 spacing = RowSpacingNs(stepTimeMs);
  qint64 anchor = dueNs;
  // Alone, a row that arrived so late that the next would follow it by less
  // than timer 2's wait (or its own spacing) restarts the schedule from itself.
  if (!keepGrid && anchor + spacing - endNs < std::min(kRescheduleNs, spacing)) anchor = std::max(endNs, dueNs);
  const qint64 next = anchor + spacing;
  return {anchor, next, std::min(writeNs + kRescheduleNs, ReadDueNs(next, longestLineNs))};
}

qint64 ReadDueNs(qint64 dueNs, qint64 longestLineNs) { return dueNs - longestLineNs - kLeadNs; }

bool RowPassed(qint64 dueNs, qint64 lineNs, int stepTimeMs, qint64 nowNs, qint64 lineFreeNs,
               qint64 longestLineNs) {
  if (nowNs <= dueNs - lineNs) return false;  // on time: never skipped
  const qint64 nextWriteAtLatest = dueNs + RowSpacingNs(stepTimeMs) - longestLineNs;
  return EndByteNs(nowNs, lineNs, lineFreeNs) > nextWriteAtLatest;
}

std::optional<qint64> MusicShiftNs(qint64 musicDueNs, qint64 nowNs, qint64 playedMs) {
  if (playedMs < kMusicSettleMs) return std::nullopt;
  const qint64 shift = nowNs - playedMs * kNsPerMs - musicDueNs;
  return shift < -kMaxMusicShiftNs || shift > kMaxMusicShiftNs ? 0 : shift;
}

int PeriodMs(qint64 dueNs, qint64 nowNs) {
  const qint64 left = dueNs - nowNs;
  if (left <= 0) return 0;
  return int(std::min<qint64>((left + kNsPerMs / 2) / kNsPerMs, 24 * 3600 * 1000));
}

int StepTimerPeriodMs(qint64 writeNs, qint64 nowNs) { return PeriodMs(writeNs - kLeadNs, nowNs); }

qint64 HoldNs(qint64 dueNs, qint64 nowNs) { return std::clamp(dueNs - nowNs, qint64(0), kLeadNs + kNsPerMs); }

bool WriteNow(qint64 dueNs, qint64 nowNs) { return dueNs - nowNs <= kLeadNs + kNsPerMs; }

}  // namespace PlaySchedule
