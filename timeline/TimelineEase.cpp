/*
 * Clears the ease marks of the rows, then bakes all rows together and copies the results back by
 * index; when no row is eased the bake is skipped and the cleared marks stand.
 */
#include "timeline/TimelineEase.h"

#include "sequence/EasedExport.h"

std::vector<EasedRow> EasedRowsOf(const std::vector<TimelineRow>& rows) {
  std::vector<EasedRow> out;
  out.reserve(rows.size());
  for (const TimelineRow& r : rows) out.push_back({r.stepTime, r.pose, r.ease});
  return out;
}

void MarkEases(std::vector<TimelineRow>& rows, const std::vector<Ease>& eases) {
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].ease = i < eases.size() ? eases[i] : Ease::Linear;
    rows[i].coarse = false;
    rows[i].largestError = 0;
  }
  // Built after the loop, since it takes over the eases just set.
  const std::vector<EasedRow> eased = EasedRowsOf(rows);
  if (!AnyEased(eased)) return;
  const BakeResult baked = Bake(DataFileStartPose(), eased);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].coarse = baked.coarse[i];
    rows[i].largestError = baked.largestError[i];
  }
}
