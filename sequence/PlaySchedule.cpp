#include "sequence/PlaySchedule.h"

#include <algorithm>

namespace PlaySchedule {

qint64 RowSpacingNs(int stepTimeMs) { return qint64(std::max(stepTimeMs / 20, 1)) * 20 * kNsPerMs; }

Step PlanStep(qint64 dueNs, qint64 nowNs, int stepTimeMs) {
  const qint64 spacing = RowSpacingNs(stepTimeMs);
  qint64 anchor = dueNs;
  if (anchor + spacing - nowNs < std::min(kRescheduleNs, spacing)) anchor = std::max(nowNs, dueNs);
  const qint64 next = anchor + spacing;
  return {anchor, next, std::min(anchor + kRescheduleNs, next)};
}

int PeriodMs(qint64 dueNs, qint64 nowNs) {
  const qint64 left = dueNs - nowNs;
  if (left <= 0) return 0;
  return int(std::min<qint64>((left + kNsPerMs / 2) / kNsPerMs, 24 * 3600 * 1000));
}

int StepTimerPeriodMs(qint64 rowDueNs, qint64 nowNs) { return PeriodMs(rowDueNs - kLeadNs, nowNs); }

qint64 HoldNs(qint64 dueNs, qint64 nowNs) { return std::clamp(dueNs - nowNs, qint64(0), kLeadNs + kNsPerMs); }

}  // namespace PlaySchedule
