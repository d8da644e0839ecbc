/*
 * Turns a finished mouth curve into motion for one channel and works out how it would look on the
 * timeline. PassOf trims the curve to media time 0 or later, PathOf wraps the result as a
 * one-channel sampled path, and ProposedPath merges that path into a copy of the rows and traces
 * the channel through them.
 */
#include "sound/MouthPass.h"

#include "sequence/PassMerge.h"

#include <algorithm>

MouthPass PassOf(const VoiceMouth::Curve& curve, int channel) {
  MouthPass p;
  p.channel = channel;
  // Frames before media time 0 are dropped; the first kept is the one at 0 or after.
  const qint64 skip = curve.startMs < 0 ? (qint64(-curve.startMs) + VoiceMouth::kFrameMs - 1) / VoiceMouth::kFrameMs : 0;
  // A curve starting at -50 ms skips (50 + 19) / 20 = 3 frames and then starts at 10 ms. The
  // minimum keeps the iterator inside a curve that lies wholly before 0.
  const qint64 from = std::min<qint64>(skip, qint64(curve.positions.size()));
  p.startMs = curve.startMs + from * VoiceMouth::kFrameMs;
  p.samples.assign(curve.positions.begin() + from, curve.positions.end());
  return p;
}

SampledPath PathOf(const MouthPass& pass) {
  SampledPath path;
  path.startMs = pass.startMs;
  path.channels = {pass.channel};
  path.samples = {pass.samples};
  if (!pass.samples.empty()) path.before[size_t(pass.channel)] = int(pass.samples.front());
  return path;
}

std::vector<PathSegment> ProposedPath(const std::vector<MotionRecord>& rows, const MouthPass& pass) {
  const PassMerge merge = MergePass(rows, PathOf(pass));
  if (merge.rows.empty()) return {};
  std::vector<BoardPath::Row> merged;
  merged.reserve(rows.size() - size_t(merge.count) + merge.rows.size());
  auto add = [&](const MotionRecord& r) { merged.push_back({r.stepTime, r.positions}); };
  // The `count` rows from `first` on give way to the merged rows; those before and after are
  // copied unchanged, which keeps time order.
  std::for_each(rows.begin(), rows.begin() + merge.first, add);
  std::for_each(merge.rows.begin(), merge.rows.end(), add);
  std::for_each(rows.begin() + merge.first + merge.count, rows.end(), add);
  Pose before;
  before.fill(125);
  return ChannelPath(before, merged, pass.channel);
}
