/*
 * Builds test poses around 125 and joins one timed move per baked row, all sharing one `last`
 * pose.
 */
#include "support/BakedRows.h"

Pose CentredPose(std::initializer_list<int> first) {
  Pose p;
  p.fill(125);
  size_t k = 0;
  for (int v : first) p[k++] = v;
  return p;
}

QByteArray BakedMessages(const BakeResult& baked) {
  Pose last = CentredPose();
  QByteArray out;
  for (const BakedRow& b : baked.rows) out += BuildTimedMove(b.pose, last, b.stepTime);
  return out;
}
