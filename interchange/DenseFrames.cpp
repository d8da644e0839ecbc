/*
 * Turns evenly timed source frames into motion rows, and scales values between a source range and
 * a channel's limits. ReduceFramesInto takes the first frame as the starting pose, brings each
 * carried channel to the board's sampling step with Resample, lets ReduceMotion choose the rows
 * and copies them into the result with a running total time.
 */
#include "interchange/DenseFrames.h"

#include "sequence/BoardPath.h"
#include "sequence/MotionReducer.h"

#include <algorithm>
#include <cmath>

// A straight line without clamping, so a value outside lo..hi lands outside the limits. With
// limits 1000..2000 and a range of 0..180, 90 gives 1500. An empty range gives the lower limit
// instead of dividing by zero.
double MapToLimits(double v, double lo, double hi, const ChannelConfig& c) {
  if (hi == lo) return c.minLimit;
  return c.minLimit + (v - lo) * (c.maxLimit - c.minLimit) / (hi - lo);
}

double MapFromLimits(double p, const ChannelConfig& c, double lo, double hi) {
  if (c.maxLimit == c.minLimit) return lo;
  return lo + (p - c.minLimit) * (hi - lo) / (c.maxLimit - c.minLimit);
}

namespace {
// One channel's frames every 20 ms from the first frame to the last.
std::vector<double> Resample(const std::vector<double>& v, double frameMs, int count) {
  // `v` must not be empty, or size() - 1 would wrap around; the caller resamples only when there
  // are at least two frames.
  std::vector<double> out(static_cast<size_t>(count));
  const double last = double(v.size() - 1);
  for (int i = 0; i < count; ++i) {
    // With 40 ms frames and 20 ms samples, i = 3 gives x = 1.5, halfway between frames 1 and 2.
    // The cap at the last frame keeps the index inside `v`.
    const double x = std::min(last, i * double(BoardPath::kSampleMs) / frameMs);
    const size_t a = size_t(x);
    const size_t b = std::min(a + 1, v.size() - 1);
    const double f = x - double(a);
    out[size_t(i)] = v[a] + (v[b] - v[a]) * f;
  }
  return out;
}

int RoundedPosition(double p) { return int(std::lround(p)); }
}  // namespace

void ReduceFramesInto(const DenseFrames& frames, const ImportOptions& o, Imported& into) {
  into.reduced = true;
  into.sourceFrames = frames.Count();
  Pose before{};
  for (int k = 0; k < kChannelCount; ++k) before[size_t(k)] = o.channels[size_t(k)].centre;
  // Channels 17.. go with the rows only when the source gives one of them.
  const bool extra = std::any_of(frames.channels.begin(), frames.channels.end(), [](int k) { return k >= kChannelCount; });
  std::vector<int> extraBefore;
  if (extra)
    for (size_t e = 0; e < o.extraChannels.size(); ++e)
      extraBefore.push_back(o.extraChannels[e] ? o.extraChannels[e]->centre
                                               : DefaultChannelConfig(kChannelCount + int(e) + 1).centre);
  for (size_t k = 0; k < frames.channels.size(); ++k) {
    if (frames.values[k].empty()) continue;
    const int at = frames.channels[k];
    // An index of kChannelCount or more is what makes `extra` true, so extraBefore has been filled
    // by now.
    if (at < kChannelCount) before[size_t(at)] = RoundedPosition(frames.values[k][0]);
    else extraBefore[size_t(at - kChannelCount)] = RoundedPosition(frames.values[k][0]);
  }
  const double spanMs = frames.Count() > 1 ? (frames.Count() - 1) * frames.frameMs : 0;
  // 31 frames at 30 fps span 1000 ms and give 50 + 1 samples. The small addition saves the last
  // sample when rounding leaves the span just under a whole step.
  const int count = int(std::floor(spanMs / BoardPath::kSampleMs + 1e-9)) + 1;
  SampledPath path;
  path.before = before;
  path.channels = frames.channels;
  path.extraBefore = extraBefore;
  if (count >= 2) {
    for (size_t k = 0; k < frames.channels.size(); ++k)
      path.samples.push_back(Resample(frames.values[k], frames.frameMs, count));
  }
  const Reduction r = count >= 2 ? ReduceMotion(path) : Reduction{};
  qint64 total = 0;
  // Two frames can end up here as well: at 1000 fps they span 1 ms, which makes a single sample.
  if (r.rows.empty()) {
    MotionRecord one;
    one.stepTime = ReduceLimits{}.minStepTime;
    one.totalTime = one.stepTime;
    one.positions = before;
    one.extra = extraBefore;
    into.rows.push_back(one);
  }
  for (const ReducedRow& row : r.rows) {
    MotionRecord m;
    m.stepTime = row.stepTime;
    total += row.stepTime;
    // Summed in 64 bits and capped, so a very long sequence cannot overflow the int.
    m.totalTime = int(std::min<qint64>(total, 0x7fffffff));
    m.positions = row.pose;
    m.extra = row.extra;
    into.rows.push_back(m);
  }
  into.eases.assign(into.rows.size(), Ease::Linear);
  into.largestError = r.largestError;
}
