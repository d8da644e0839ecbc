/*
 * Turns a mouth curve into a pass of one channel and shows what merging it would do to the rows.
 * PassOf cuts the curve at media time 0, PathOf puts it in the form the merge takes, and
 * ProposedPath merges it into a separate list, leaving the given rows as they are.
 */
#include "sound/MouthPass.h"

#include "sequence/PassMerge.h"

#include <algorithm>

MouthPass PassOf(const VoiceMouth::Curve& curve, int channel) {
  MouthPass p;
  p.channel = channel;
  // Frames before media time 0 are dropped; the first kept is the one at 0 or after.
  const qint64 skip = curve.startMs < 0 ? (qint64(-curve.startMs) + VoiceMouth::kFrameMs - 1) / VoiceMouth::kFrameMs : 0;
  // A curve that lies wholly before 0 gives an empty pass.
  const qint64 from = std::min<qint64>(skip, qint64(curve.positions.size()));
  // A start of -50 with 20 ms frames skips 3 frames, so the pass starts at 10.
  p.startMs = curve.startMs + from * VoiceMouth::kFrameMs;
  p.samples.assign(curve.positions.begin() + from, curve.positions.end());
  return p;
}

SampledPath PathOf(const MouthPass& pass) {
  SampledPath path;
  path.startMs = pass.startMs;
  path.channels = {pass.channel};
  path.samples = {pass.samples};
  if (!pass.samples.empty() && pass.channel < 16) path.before[size_t(pass.channel)] = int(pass.samples.front());
  return path;
}

std::vector<PathSegment> ProposedPath(const std::vector<MotionRecord>& rows, const MouthPass& pass,
                                      const std::vector<Ease>& eases) {
  const PassMerge merge = MergePass(rows, PathOf(pass), {}, eases);
  if (merge.rows.empty()) return {};
  std::vector<BoardPath::Row> merged;
  merged.reserve(rows.size() - size_t(merge.count) + merge.rows.size());
  // A channel of board 2.. is drawn from its row's entry, in the first place of the pose.
  const int index = pass.channel < 16 ? pass.channel : 0;
  auto add = [&](const MotionRecord& r) {
    BoardPath::Row row{r.stepTime, r.positions};
    if (pass.channel >= 16) {
      row.pose.fill(125);
      const size_t e = size_t(pass.channel - 16);
      // A row without an entry for the channel repeats the row before it, or 125 when it is the
      // first.
      row.pose[0] = e < r.extra.size() ? r.extra[e] : (merged.empty() ? 125 : merged.back().pose[0]);
    }
    merged.push_back(row);
  };
  // The merged rows stand in for the merge.count rows from merge.first on. The order matters, as
  // add looks back at the last row added.
  std::for_each(rows.begin(), rows.begin() + merge.first, add);
  std::for_each(merge.rows.begin(), merge.rows.end(), add);
  std::for_each(rows.begin() + merge.first + merge.count, rows.end(), add);
  Pose before;
  before.fill(125);
  return ChannelPath(before, merged, index);
}
