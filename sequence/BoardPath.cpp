/*
 * Computes where a channel stands at a given time. MoveClass turns a move into a rate class,
 * ClassSpeed turns the class into a speed, and PositionAt follows that speed up to the target.
 * Trace takes rows through these steps, carrying over the position reached and the last target,
 * and samples the result at a fixed interval. StraightAt stands apart and uses no rate class.
 */
#include "sequence/BoardPath.h"

#include <cmath>
#include <cstdlib>

namespace BoardPath {

int ClassSpeed(int rateClass) {
  // One above each class's upper bound (the next class's lowest rate).
  static const int kSpeed[13] = {9, 11, 14, 18, 26, 51, 101, 151, 201, 251, 301, 350, 401};
  return rateClass >= 1 && rateClass <= 13 ? kSpeed[rateClass - 1] : 0;
}

int MoveClass(int lastSent, int target, int stepTimeMs) {
  if (lastSent == target) return kNoRateClass;
  return RateClass(RateOf(std::abs(target - lastSent), stepTimeMs));
}

double PositionAt(double from, int target, int rateClass, double tMs) {
  if (tMs <= 0) return from;
  const int speed = ClassSpeed(rateClass);
  if (speed == 0) return target;
  const double travel = speed * tMs / 1000.0;
  const double d = target - from;
  // Ends the ramp at the target. From 125 to 130 in 1000 ms the rate is 5, class 1, speed 9: after
  // 200 ms the channel is at 126.8, and after 600 ms the travel of 5.4 exceeds 5, so it stands at
  // 130.
  if (travel >= std::abs(d)) return target;
  return d > 0 ? from + travel : from - travel;
}

double StraightAt(double from, double to, qint64 spanMs, qint64 tMs) {
  if (spanMs <= 0 || tMs >= spanMs) return to;
  if (tMs <= 0) return from;
  return from + (to - from) * (double(tMs) / double(spanMs));
}

int RowSpanMs(int stepTime) {
  // Integer division rounds down: 130 gives 120, and 10 gives 0, which is then raised to 20.
  const int span = stepTime / kSampleMs * kSampleMs;
  return span < kSampleMs ? kSampleMs : span;
}

std::vector<double> Trace(const Pose& before, const std::vector<Row>& rows, int index, int count) {
  std::vector<double> out;
  out.reserve(size_t(count > 0 ? count : 0));
  double from = before[size_t(index)];
  int last = before[size_t(index)];
  qint64 rowStart = 0;
  size_t next = 0;
  int target = last;
  int rateClass = kNoRateClass;
  qint64 rowEnd = 0;  // no row yet: the channel stands at `before`
  for (int i = 0; i < count; ++i) {
    const qint64 t = qint64(i) * kSampleMs;
    // For the first row rowEnd and rowStart are both 0, so PositionAt gets a time of 0 and returns
    // `from` unchanged.
    while (next < rows.size() && t >= rowEnd) {
      // The row before has ended: the board stands where it brought the channel.
      from = PositionAt(from, target, rateClass, double(rowEnd - rowStart));
      const Row& r = rows[next++];
      rowStart = rowEnd;
      rowEnd = rowStart + RowSpanMs(r.stepTime);
      target = WirePosition(r.pose[size_t(index)]);
      rateClass = MoveClass(last, target, r.stepTime);
      // The next row's class is measured from this target, not from the computed position in
      // `from`.
      last = target;
    }
    out.push_back(PositionAt(from, target, rateClass, double(t - rowStart)));
  }
  return out;
}

}  // namespace BoardPath
