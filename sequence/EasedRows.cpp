/*
 * Turns eased rows into timed moves for the board. Bake carries the pose the board has reached
 * from row to row, passes on the rows it need not or cannot ease, and samples the curve of the
 * others with EaseAt for ReduceMotion to cut. ShortestSubMove gives the lower limit for those
 * cuts.
 */
#include "sequence/EasedRows.h"

#include "sequence/BoardPath.h"
#include "sequence/MotionReducer.h"

#include <algorithm>

double EaseAt(Ease ease, double x) {
  x = std::clamp(x, 0.0, 1.0);
  switch (ease) {
    case Ease::Linear: return x;
    case Ease::In: return x * x;
    case Ease::Out: return 1 - (1 - x) * (1 - x);
    // The two halves meet at 0.5: x = 0.25 gives 0.125 and x = 0.75 gives 0.875.
    case Ease::InOut: return x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
    case Ease::HoldJump: return x < 1 ? 0 : 1;
  }
  return x;
}

int ShortestSubMove(int channels) {
  const int bytes = 3 + 3 * std::max(0, channels);
  // 5 channels make 18 bytes and fit one unit, 20 ms; 16 channels make 51 bytes and need three
  // units (57 bytes), 60 ms.
  int units = 1;
  while (bytes > kBudgetBytesPer20Ms * units) ++units;
  return units * BoardPath::kSampleMs;
}

BakeResult Bake(const Pose& before, const std::vector<EasedRow>& rows) {
  BakeResult out;
  out.coarse.assign(rows.size(), false);
  out.largestError.assign(rows.size(), 0.0);
  out.rows.reserve(rows.size());
  Pose last;
  for (int k = 0; k < 16; ++k) last[size_t(k)] = WirePosition(before[size_t(k)]);
  for (size_t i = 0; i < rows.size(); ++i) {
    const EasedRow& r = rows[i];
    Pose target;
    for (int k = 0; k < 16; ++k) target[size_t(k)] = WirePosition(r.pose[size_t(k)]);
    SampledPath path;
    for (int k = 0; k < 16; ++k)
      if (target[size_t(k)] != last[size_t(k)]) path.channels.push_back(k);
    const int span = BoardPath::RowSpanMs(r.stepTime);
    const int units = span / BoardPath::kSampleMs;
    const int shortest = ShortestSubMove(int(path.channels.size()));
    if (r.ease == Ease::Linear || path.channels.empty() || units < 2 || shortest > span) {
      // Nothing to ease, or no sub-move fits the budget: the board's own ramp.
      out.coarse[i] = r.ease != Ease::Linear && !path.channels.empty();
      out.rows.push_back({r.stepTime, r.pose, int(i)});
      // The next row starts from here, so a row passed on unbaked still sets the start of a later
      // curve.
      last = target;
      continue;
    }
    path.before = last;
    for (int k : path.channels) {
      // One sample more than units, as both ends count. Ease::In over 100 ms from 100 to 200 gives
      // 100, 104, 116, 136, 164, 200.
      std::vector<double> s(size_t(units) + 1);
      for (int n = 0; n <= units; ++n)
        s[size_t(n)] = last[size_t(k)] + (target[size_t(k)] - last[size_t(k)]) * EaseAt(r.ease, double(n) / units);
      path.samples.push_back(std::move(s));
    }
    ReduceLimits limits;
    limits.tolerance = kEaseTolerance;
    limits.minStepTime = std::min(shortest, span);
    limits.maxStepTime = std::max(span, limits.minStepTime);
    const Reduction red = ReduceMotion(path, limits);
    out.largestError[i] = red.largestError;
    out.coarse[i] = red.largestError > kEaseTolerance;
    for (const ReducedRow& sub : red.rows) {
      // Channels the row does not move keep their place in its sub-moves.
      Pose pose = last;
      for (int k : path.channels) pose[size_t(k)] = sub.pose[size_t(k)];
      out.rows.push_back({sub.stepTime, pose, int(i)});
    }
    // The row ends at its own pose, whatever the rounding of the last sub-move.
    if (!out.rows.empty() && out.rows.back().line == int(i)) {
      for (int k : path.channels) out.rows.back().pose[size_t(k)] = target[size_t(k)];
    }
    last = target;
  }
  return out;
}
