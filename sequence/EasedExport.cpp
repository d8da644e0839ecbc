/*
 * Feeds rows to the board data encoder, as they are when none is eased, otherwise as Bake cuts
 * them from the start pose.
 */
#include "sequence/EasedExport.h"

#include "sequence/BoardData.h"

#include <algorithm>

Pose DataFileStartPose() {
  Pose p;
  p.fill(125);
  return p;
}

bool AnyEased(const std::vector<EasedRow>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const EasedRow& r) { return r.ease != Ease::Linear; });
}

int AddEasedRows(CBoardDataEncoder& encoder, const std::vector<EasedRow>& rows) {
  if (!AnyEased(rows)) {
    for (const EasedRow& r : rows) encoder.AddRow(r.stepTime, r.pose);
    return int(rows.size());
  }
  const BakeResult baked = Bake(DataFileStartPose(), rows);
  for (const BakedRow& b : baked.rows) encoder.AddRow(b.stepTime, b.pose);
  // Can exceed rows.size(), as one eased row may give several records.
  return int(baked.rows.size());
}
