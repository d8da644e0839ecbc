#include "sequence/MotionReducer.h"

#include "sequence/BoardPath.h"

#include <algorithm>
#include <cmath>

namespace {

using BoardPath::kSampleMs;

struct SegmentError {
  double error = 0;
  Pose end{};  // the row's pose
};

// The reduced channels' samples, and the board between two breakpoints.
class CSegments {
 public:
  explicit CSegments(const SampledPath& p) : m_p(p) {}

  // The largest error of one row from sample a to sample b (a < b), the
  // board standing at `from`. A channel's target is its sample at b rounded
  // to a whole step, down or up, whichever keeps that channel nearer its
  // samples: a sample halfway between steps, rounded the other way, can move
  // the rate into the next class and the board along too fast.
  // With a `cap`, the search stops as soon as the error is above it (the
  // error returned is then above the cap, not the largest).
  SegmentError Error(int a, int b, const Pose& from, double cap = 1e9) const {
    SegmentError e;
    e.end = from;
    const int stepTime = (b - a) * kSampleMs;
    for (size_t k = 0; k < m_p.channels.size(); ++k) {
      const std::vector<double>& s = m_p.samples[k];
      const size_t ch = size_t(m_p.channels[k]);
      const double sb = s[size_t(b)];
      const int down = WirePosition(int(std::floor(sb))), up = WirePosition(int(std::ceil(sb)));
      const int nearest = WirePosition(int(std::lround(sb)));
      double best = -1;
      for (int to : {nearest, nearest == down ? up : down}) {
        if (best >= 0 && to == e.end[ch]) break;  // one whole step: no second choice
        const int rateClass = BoardPath::MoveClass(from[ch], to, stepTime);
        // No use going on past the cap, nor past the other rounding's error.
        const double enough = best >= 0 ? std::min(cap, best) : cap;
        double worst = 0;
        for (int i = a + 1; i <= b && worst <= enough; ++i) {
          const double d = std::abs(BoardPath::PositionAt(from[ch], to, rateClass, double(i - a) * kSampleMs) - s[size_t(i)]);
          if (d > worst) worst = d;
        }
        if (best < 0 || worst < best) {
          best = worst;
          e.end[ch] = to;
        }
      }
      e.error = std::max(e.error, best);
      if (e.error > cap) break;
    }
    return e;
  }

 private:
  const SampledPath& m_p;
};

// How many failing row ends in a row stop the search for a longer row.
constexpr int kGiveUpUnits = 25;
// How far back a row may end earlier so that the next one fits.
constexpr int kBackUnits = 50;

}  // namespace

Reduction ReduceMotion(const SampledPath& path, const ReduceLimits& limits) {
  Reduction out;
  const int n = path.Count();
  if (n < 2 || path.channels.empty()) return out;
  const int minUnits = std::max(1, limits.minStepTime / kSampleMs);
  const int maxUnits = std::max(minUnits, limits.maxStepTime / kSampleMs);
  CSegments seg(path);
  Pose start = path.before;
  for (int& p : start) p = WirePosition(p);

  const int last = n - 1;
  if (last < minUnits) {
    // Shorter than one row: one row of the shortest time to the last sample.
    const SegmentError e = seg.Error(0, last, start);
    out.rows.push_back({minUnits * kSampleMs, path.startMs, e.end});
    out.largestError = e.error;
    return out;
  }

  // Row by row from the start: each row runs to the farthest sample it can
  // reach within the tolerance (at most the longest row). A segment's error
  // is not monotonic in its length (a row that ends on a turn is better than
  // one a sample short of it), so the scan goes on past a failing end, and
  // gives up once kGiveUpUnits ends in a row have failed. When no end
  // within the tolerance is found, the row before is tried shorter (by up to
  // kBackUnits samples) for a start from which one is; failing that, the row
  // takes the end with the least error among its first kGiveUpUnits.
  struct End {
    int at = -1;
    SegmentError e;
    bool within = false;
  };
  const auto next = [&](int a, const Pose& from) {
    const int remaining = last - a;
    if (remaining <= maxUnits && remaining < 2 * minUnits) {  // too short to cut again
      const SegmentError e = seg.Error(a, last, from);
      return End{last, e, e.error <= limits.tolerance};
    }
    End best, least;
    int failed = 0;
    const int to = a + std::min(maxUnits, remaining);
    for (int b = a + minUnits; b <= to; ++b) {
      if (last - b > 0 && last - b < minUnits) continue;  // would leave a row too short
      // What counts of an end: whether it fits, and among the first
      // kGiveUpUnits whether it beats the least error so far.
      const bool leastWanted = b - a < minUnits + kGiveUpUnits;
      const double cap = !leastWanted ? limits.tolerance
                         : least.at < 0 ? 1e9
                                        : std::max<double>(limits.tolerance, least.e.error);
      const SegmentError e = seg.Error(a, b, from, cap);
      if (leastWanted && (least.at < 0 || e.error < least.e.error)) least = {b, e, false};
      if (e.error <= limits.tolerance) {
        best = {b, e, true};
        failed = 0;
      } else if (++failed >= kGiveUpUnits && (best.at >= 0 || b - a >= minUnits + kGiveUpUnits)) {
        break;
      }
    }
    if (best.at >= 0) return best;
    return least.at >= 0 ? least : End{last, seg.Error(a, last, from), false};
  };

  std::vector<End> rows;  // each row's end, pose and error
  int a = 0;
  while (a < last) {
    const Pose& from = rows.empty() ? start : rows.back().e.end;
    End e = next(a, from);
    if (!e.within && !rows.empty()) {
      // The row before, ending earlier, may leave a start from which this one fits.
      const int before = rows.size() > 1 ? rows[rows.size() - 2].at : 0;
      const Pose beforeFrom = rows.size() > 1 ? rows[rows.size() - 2].e.end : start;
      for (int c = a - 1; c >= std::max(before + minUnits, a - kBackUnits); --c) {
        const SegmentError shorter = seg.Error(before, c, beforeFrom, limits.tolerance);
        if (shorter.error > limits.tolerance) continue;
        const End then = next(c, shorter.end);
        if (!then.within) continue;
        rows.back() = {c, shorter, true};
        e = then;
        break;
      }
    }
    rows.push_back(e);
    a = e.at;
  }

  a = 0;
  for (const End& r : rows) {
    out.rows.push_back({(r.at - a) * kSampleMs, path.startMs + qint64(a) * kSampleMs, r.e.end});
    out.largestError = std::max(out.largestError, r.e.error);
    a = r.at;
  }
  return out;
}
