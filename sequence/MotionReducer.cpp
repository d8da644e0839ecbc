#include "sequence/MotionReducer.h"

#include "sequence/BoardPath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using BoardPath::kSampleMs;

// Every channel a row can carry: board 1's and those of boards 2..8.
constexpr int kWideChannels = 128;
using WidePose = std::array<int, kWideChannels>;

WidePose StartOf(const SampledPath& path) {
  WidePose start{};
  for (size_t k = 0; k < path.before.size(); ++k) start[k] = WirePosition(path.before[k]);
  for (size_t k = 0; k < path.extraBefore.size() && 16 + k < start.size(); ++k)
    start[16 + k] = WirePosition(path.extraBefore[k]);
  return start;
}

ReducedRow RowOf(const SampledPath& path, int stepTime, qint64 startMs, const WidePose& end) {
  ReducedRow r;
  r.stepTime = stepTime;
  r.startMs = startMs;
  std::copy(end.begin(), end.begin() + 16, r.pose.begin());
  const size_t extra = std::min<size_t>(path.extraBefore.size(), kWideChannels - 16);
  r.extra.assign(end.begin() + 16, end.begin() + 16 + long(extra));
  return r;
}

struct SegmentError {
  double error = 0;
  WidePose end{};  // the row's pose
};

// The board's speed for a move from `from` to `to` (wire positions) over
// `units` x 20 ms: BoardPath::ClassSpeed(BoardPath::MoveClass(...)), from a
// table worked out once for every travel and step time of up to 5000 ms.
int SpeedFor(int from, int to, int units) {
  constexpr int kUnits = 250, kTravel = kMaxWirePosition;
  static const std::vector<int> table = [] {
    std::vector<int> t(size_t(kUnits + 1) * (kTravel + 1));
    for (int u = 1; u <= kUnits; ++u)
      for (int d = 0; d <= kTravel; ++d)
        t[size_t(u) * (kTravel + 1) + size_t(d)] = BoardPath::ClassSpeed(BoardPath::MoveClass(0, d, u * kSampleMs));
    return t;
  }();
  const int travel = std::abs(to - from);
  if (units < 1 || units > kUnits || travel > kTravel)
    return BoardPath::ClassSpeed(BoardPath::MoveClass(from, to, units * kSampleMs));
  return table[size_t(units) * (kTravel + 1) + size_t(travel)];
}

// The largest distance between samples s[1..count] and the board ramping
// from `from` toward `to` at `speed` (BoardPath::PositionAt, inlined: the
// same arithmetic, so the same values), sample i being i x 20 ms after the
// start. Stops once above `enough`.
double RampError(double from, int to, int speed, const double* s, int count, double enough, int* pastAt = nullptr) {
  double worst = 0;
  const double d = to - from;
  const double distance = std::abs(d);
  int i = 1;
  if (speed != 0) {
    for (; i <= count && worst <= enough; ++i) {
      const double travel = speed * (double(i) * kSampleMs) / 1000.0;
      if (travel >= distance) break;  // arrived: at the target from here on
      const double e = std::abs((d > 0 ? from + travel : from - travel) - s[i]);
      if (e > worst) worst = e;
    }
  }
  for (; i <= count && worst <= enough; ++i) {
    const double e = std::abs(to - s[i]);
    if (e > worst) worst = e;
  }
  if (pastAt && worst > enough) *pastAt = i - 1;
  return worst;
}

// The distance at sample i alone (i >= 1), as RampError measures it.
double RampErrorAt(double from, int to, int speed, double sample, int i) {
  if (speed != 0) {
    const double travel = speed * (double(i) * kSampleMs) / 1000.0;
    const double d = to - from;
    if (travel < std::abs(d)) return std::abs((d > 0 ? from + travel : from - travel) - sample);
  }
  return std::abs(to - sample);
}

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
  //
  // A capped search first tries the sample where the last capped search
  // went past its cap (the witness): the ends of one start fail on the same
  // turn of the curve. When both roundings of that channel are past the cap
  // there, so is the row, whatever the other samples: the answer (above the
  // cap) is the one the whole search gives, found at one sample.
  SegmentError Error(int a, int b, const WidePose& from, double cap = 1e9) const {
    SegmentError e;
    e.end = from;
    if (cap < 1e9 && m_witnessK >= 0 && m_witnessAt > a && m_witnessAt <= b) {
      const size_t k = size_t(m_witnessK);
      const size_t ch = size_t(m_p.channels[k]);
      const std::vector<double>& s = m_p.samples[k];
      const double sb = s[size_t(b)], sw = s[size_t(m_witnessAt)];
      const int down = WirePosition(int(std::floor(sb))), up = WirePosition(int(std::ceil(sb)));
      const int nearest = WirePosition(int(std::lround(sb)));
      bool past = true;
      for (int to : {nearest, nearest == down ? up : down}) {
        past = past && RampErrorAt(double(from[ch]), to, SpeedFor(from[ch], to, b - a), sw, m_witnessAt - a) > cap;
      }
      if (past) {
        e.error = cap + 1;
        return e;
      }
    }
    for (size_t k = 0; k < m_p.channels.size(); ++k) {
      const std::vector<double>& s = m_p.samples[k];
      const size_t ch = size_t(m_p.channels[k]);
      const double sb = s[size_t(b)];
      const int down = WirePosition(int(std::floor(sb))), up = WirePosition(int(std::ceil(sb)));
      const int nearest = WirePosition(int(std::lround(sb)));
      double best = -1;
      for (int to : {nearest, nearest == down ? up : down}) {
        if (best >= 0 && to == e.end[ch]) break;  // one whole step: no second choice
        const int speed = SpeedFor(from[ch], to, b - a);
        // No use going on past the cap, nor past the other rounding's error.
        const double enough = best >= 0 ? std::min(cap, best) : cap;
        int pastAt = -1;
        const double worst = RampError(double(from[ch]), to, speed, s.data() + a, b - a, enough, &pastAt);
        if (best < 0 && worst > cap && cap < 1e9) {  // the nearest rounding past the cap: a witness
          m_witnessK = int(k);
          m_witnessAt = a + pastAt;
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
  mutable int m_witnessK = -1;  // channel index, and the sample where a capped search went past its cap
  mutable int m_witnessAt = -1;
};

// How many failing row ends in a row stop the search for a longer row.
constexpr int kGiveUpUnits = 25;
// How far back a row may end earlier so that the next one fits.
constexpr int kBackUnits = 50;
// The longest path the search of every breakpoint takes (3 s).
constexpr int kFewestUnits = 150;

}  // namespace

Reduction ReduceMotion(const SampledPath& path, const ReduceLimits& limits) {
  Reduction out;
  const int n = path.Count();
  if (n < 2 || path.channels.empty()) return out;
  const int minUnits = std::max(1, limits.minStepTime / kSampleMs);
  const int maxUnits = std::max(minUnits, limits.maxStepTime / kSampleMs);
  CSegments seg(path);
  const WidePose start = StartOf(path);

  const int last = n - 1;
  if (last < minUnits) {
    // Shorter than one row: one row of the shortest time to the last sample.
    const SegmentError e = seg.Error(0, last, start);
    out.rows.push_back(RowOf(path, minUnits * kSampleMs, path.startMs, e.end));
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
  const auto next = [&](int a, const WidePose& from) {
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
    const WidePose& from = rows.empty() ? start : rows.back().e.end;
    End e = next(a, from);
    if (!e.within && !rows.empty()) {
      // The row before, ending earlier, may leave a start from which this one fits.
      const int before = rows.size() > 1 ? rows[rows.size() - 2].at : 0;
      const WidePose beforeFrom = rows.size() > 1 ? rows[rows.size() - 2].e.end : start;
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
    out.rows.push_back(RowOf(path, (r.at - a) * kSampleMs, path.startMs + qint64(a) * kSampleMs, r.e.end));
    out.largestError = std::max(out.largestError, r.e.error);
    a = r.at;
  }
  return out;
}

Reduction ReduceMotionFewest(const SampledPath& path, const ReduceLimits& limits) {
  const int n = path.Count();
  const int minUnits = std::max(1, limits.minStepTime / kSampleMs);
  const int maxUnits = std::max(minUnits, limits.maxStepTime / kSampleMs);
  const int last = n - 1;
  if (n < 2 || path.channels.empty() || last < 2 * minUnits || last > kFewestUnits) return ReduceMotion(path, limits);
  CSegments seg(path);
  const WidePose start = StartOf(path);

  // The best way found to reach each sample as a breakpoint: the least sum
  // of the rows' errors above the tolerance (so that one row that cannot
  // keep it, such as the jump at a pass's start, does not let the others
  // stray), then the fewest rows, then the least largest error.
  struct Way {
    bool reached = false;
    double excess = 0;
    int rows = 0;
    double error = 0;
    int from = -1;
    WidePose pose{};
  };
  const double tol = limits.tolerance;
  std::vector<Way> way(static_cast<size_t>(n));
  way[0] = {true, 0, 0, 0, -1, start};
  for (int b = minUnits; b <= last; ++b) {
    if (last - b > 0 && last - b < minUnits) continue;  // would leave a row too short
    Way& w = way[size_t(b)];
    for (int a = std::max(0, b - maxUnits); a <= b - minUnits; ++a) {
      const Way& from = way[size_t(a)];
      if (!from.reached) continue;
      // No use measuring a row past what would make this way the better.
      const double cap = w.reached ? tol + std::max(0.0, w.excess - from.excess) : 1e9;
      const SegmentError e = seg.Error(a, b, from.pose, cap);
      const Way c{true, from.excess + std::max(0.0, e.error - tol), from.rows + 1, std::max(from.error, e.error), a, e.end};
      const bool better = !w.reached || c.excess < w.excess ||
                          (c.excess == w.excess && (c.rows < w.rows || (c.rows == w.rows && c.error < w.error)));
      if (better) w = c;
    }
  }
  std::vector<int> ends;
  for (int b = last; b > 0; b = way[size_t(b)].from) ends.push_back(b);
  Reduction out;
  int a = 0;
  for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
    out.rows.push_back(RowOf(path, (*it - a) * kSampleMs, path.startMs + qint64(a) * kSampleMs, way[size_t(*it)].pose));
    a = *it;
  }
  out.largestError = way[size_t(last)].error;
  return out;
}
