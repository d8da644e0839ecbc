#include "sound/MouthPass.h"

#include <algorithm>

MouthPass PassOf(const VoiceMouth::Curve& curve, int channel) {
  MouthPass p;
  p.channel = channel;
  // Frames before media time 0 are dropped; the first kept is the one at 0 or after.
  const qint64 skip = curve.startMs < 0 ? (qint64(-curve.startMs) + VoiceMouth::kFrameMs - 1) / VoiceMouth::kFrameMs : 0;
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
