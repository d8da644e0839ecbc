/*
 * Turns voice samples into channel positions through a chain of functions that keep no state
 * between calls. Analyse runs it: samples are filtered, reduced to one level per frame, gated and
 * smoothed into openings, then mapped to positions with a start time. From the levels on, there is
 * one value per frame, so an index means the same moment throughout. Smooth and CurveOf must take
 * the same options, since both build on the same travel time.
 */
#include "sound/VoiceMouth.h"

#include "sequence/MoveMarks.h"

#include <algorithm>
#include <cmath>

namespace VoiceMouth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLowCutHz = 300.0;
constexpr double kHighCutHz = 3400.0;
constexpr int kShortestRowMs = 120;

// One second-order section (RBJ cookbook, Q = 1/sqrt(2)), direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  static Biquad Make(bool highPass, double hz, int rate) {
    // The cutoff stays below half the rate, where the sine would reach zero and the filter break
    // down. At 16000 Hz the limit is 7200, so neither cut changes; at 6000 Hz the low-pass drops
    // to 2700.
    const double w = 2 * kPi * std::min(hz, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2 * std::sqrt(0.5));
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    Biquad q;
    if (highPass) {
      q.b0 = (1 + c) / 2 / a0;
      q.b1 = -(1 + c) / a0;
    } else {
      q.b0 = (1 - c) / 2 / a0;
      q.b1 = (1 - c) / a0;
    }
    q.b2 = q.b0;
    q.a1 = -2 * c / a0;
    q.a2 = (1 - alpha) / a0;
    return q;
  }
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

}  // namespace

// The clamp keeps the result at 6 or more, so Openings can divide by it.
double RangeDb(int sensitivity) { return 42.0 - 0.36 * std::clamp(sensitivity, 0, 100); }

int TravelTimeMs(int closed, int open) {
  const int t = std::max(kShortestRowMs, ShortestStepTime(open - closed));
  // Rounds up to whole frames, never down, which would move too fast: 313 becomes 332 / 20 * 20 =
  // 320.
  return (t + kFrameMs - 1) / kFrameMs * kFrameMs;
}

std::vector<float> VoiceBand(const std::vector<float>& samples, int rate) {
  Biquad sections[4] = {Biquad::Make(true, kLowCutHz, rate), Biquad::Make(true, kLowCutHz, rate),
                        Biquad::Make(false, kHighCutHz, rate), Biquad::Make(false, kHighCutHz, rate)};
  std::vector<float> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    double v = samples[i];
    for (Biquad& s : sections) v = s.Run(v);
    out[i] = float(v);
  }
  return out;
}

std::vector<double> FrameLevels(const std::vector<float>& band, int rate) {
  const size_t frame = size_t(rate) * kFrameMs / 1000;
  std::vector<double> levels;
  // A rate below 50 Hz gives a frame of no samples, and the loop below would never advance.
  if (frame == 0) return levels;
  levels.reserve(band.size() / frame + 1);
  for (size_t at = 0; at < band.size(); at += frame) {
    const size_t end = std::min(band.size(), at + frame);
    double sum = 0;
    for (size_t i = at; i < end; ++i) sum += double(band[i]) * band[i];
    // Divides by the samples actually present, so a short last frame is not measured as quieter.
    const double rms = std::sqrt(sum / double(end - at));
    levels.push_back(rms > 0 ? std::max(kSilenceDb, 20 * std::log10(rms)) : kSilenceDb);
  }
  return levels;
}

std::vector<double> Openings(const std::vector<double>& levels, const Options& o) {
  const double range = RangeDb(o.sensitivity);
  // Rounded up to frames: a hold of 120 ms gives 6, and the gate shuts on the 7th quiet frame in a
  // row.
  const size_t holdFrames = size_t(std::max(0, (o.holdMs + kFrameMs - 1) / kFrameMs));
  std::vector<double> raw(levels.size()), targets;
  targets.reserve(levels.size());
  bool open = false;
  size_t quietFrames = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const double level = levels[i];
    // With the floor at -40 and a range of 24, a level of -28 gives 12 / 24 = 0.5.
    raw[i] = std::clamp((level - o.noiseFloorDb) / range, 0.0, 1.0);
    if (!open && level >= o.noiseFloorDb + kGateOpenAboveFloorDb) open = true;
    quietFrames = level < o.noiseFloorDb ? quietFrames + 1 : 0;
    if (open && quietFrames > holdFrames) open = false;
    // While open the mouth is as wide as the loudest of the hold just past,
    // so that it neither closes between syllables nor flutters in a pause.
    double target = 0;
    // The min stops the unsigned index from wrapping below zero in the first frames.
    if (open)
      for (size_t k = i - std::min(i, holdFrames); k <= i; ++k) target = std::max(target, raw[k]);
    targets.push_back(target);
  }
  return Smooth(targets, o);
}

std::vector<double> Smooth(const std::vector<double>& targets, const Options& o) {
  // Never faster than the board moves the channel: the rows made from the
  // curve stay within the fastest coded rate.
  const int travel = TravelTimeMs(o.closed, o.open);
  // A travel of 320 ms gives 20 / 320 = 0.0625 per frame, so 16 frames to open fully.
  const double up = double(kFrameMs) / std::max(travel, o.attackMs);
  const double down = double(kFrameMs) / std::max(travel, o.releaseMs);
  std::vector<double> out;
  out.reserve(targets.size());
  double now = 0;
  for (double target : targets) {
    // Min and max stop the step at the target, so the opening never overshoots it.
    now = target > now ? std::min(target, now + up) : std::max(target, now - down);
    out.push_back(now);
  }
  return out;
}

Curve CurveOf(const std::vector<double>& openings, int soundStartMs, const Options& o) {
  Curve c;
  c.startMs = soundStartMs - TravelTimeMs(o.closed, o.open) - std::max(0, o.leadMs);
  c.positions.reserve(openings.size());
  // The signed span also serves an open position below the closed one. From 125 to 250, an opening
  // of 0.5 gives 125 + 63 = 188.
  for (double v : openings) c.positions.push_back(o.closed + int(std::lround(v * (o.open - o.closed))));
  return c;
}

Curve Analyse(const std::vector<float>& samples, int rate, int soundStartMs, const Options& o) {
  return CurveOf(Openings(FrameLevels(VoiceBand(samples, rate), rate), o), soundStartMs, o);
}

}  // namespace VoiceMouth
