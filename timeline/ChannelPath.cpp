/*
 * Turns a channel's rows into the list of timed segments that is drawn, and answers where the
 * channel stands at a given time. Both path builders walk the rows once, carrying three values:
 * where the channel really stands, the last target sent, and the time so far. Each segment's end
 * position is read back through At() and starts the next, so rows must be taken in order.
 */
#include "timeline/ChannelPath.h"

#include "safety/SpeedLimit.h"
#include "sequence/MoveMarks.h"

#include <cmath>
#include <cstdlib>

double PathSegment::At(double ms) const {
  for (const PathSegment& s : sub)
    if (ms < double(s.endMs)) return s.At(ms);
  // At or past the last sub-move's end, that sub-move still answers.
  if (!sub.empty()) return sub.back().At(ms);
  return BoardPath::PositionAt(from, target, rateClass, ms - double(startMs));
}

std::vector<PathSegment> ChannelPath(const Pose& before, const std::vector<BoardPath::Row>& rows, int index) {
  std::vector<PathSegment> out;
  out.reserve(rows.size());
  const size_t k = size_t(index);
  double from = WirePosition(before[k]);
  int last = WirePosition(before[k]);
  qint64 start = 0;
  for (const BoardPath::Row& r : rows) {
    PathSegment s;
    s.startMs = start;
    s.endMs = start + BoardPath::RowSpanMs(r.stepTime);
    s.from = from;
    s.target = WirePosition(r.pose[k]);
    // Classed by the step between targets, not from where the channel stands: if it only got to
    // 1800 on the way to 2000, a row to 2200 is classed as 200 steps but travels 400.
    s.rateClass = BoardPath::MoveClass(last, s.target, r.stepTime);
    s.tooFast = s.target != last && RateOf(std::abs(s.target - last), r.stepTime) > kMaxCodedRate;
    const int speed = BoardPath::ClassSpeed(s.rateClass);
    s.arriveMs = speed == 0 ? double(start) : double(start) + std::abs(s.target - from) * 1000.0 / speed;
    // At() reads the start, from, target and class, so these must be set first.
    s.endAt = s.At(double(s.endMs));
    from = s.endAt;
    last = s.target;
    start = s.endMs;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<PathSegment> LimitedChannelPath(const Pose& before, const std::vector<BoardPath::Row>& rows, int index,
                                            std::optional<int> limit) {
  const int limitClass = SpeedLimit::LimitClass(limit);
  if (limitClass == BoardPath::kNoRateClass) return ChannelPath(before, rows, index);
  std::vector<PathSegment> out;
  out.reserve(rows.size());
  const size_t k = size_t(index);
  double from = WirePosition(before[k]);
  int last = WirePosition(before[k]);
  // Kept across rows, so an unchanged target carries on at the class of the last change.
  int rateClass = BoardPath::kNoRateClass;
  qint64 start = 0;
  for (const BoardPath::Row& r : rows) {
    PathSegment s;
    s.startMs = start;
    s.endMs = start + BoardPath::RowSpanMs(r.stepTime);
    s.from = from;
    s.target = WirePosition(r.pose[k]);
    const bool sent = s.target != last;  // else the ramp given before goes on
    if (sent) {
      rateClass = SpeedLimit::LimitedClass(BoardPath::MoveClass(last, s.target, r.stepTime), limitClass);
      s.tooFast = RateOf(std::abs(s.target - last), r.stepTime) > kMaxCodedRate;
      // Rounded up, so 0.2 ms late counts as 1.
      s.lateMs = int(std::ceil(SpeedLimit::LateMs(from, s.target, rateClass, int(s.endMs - s.startMs))));
    }
    s.rateClass = rateClass;
    const int speed = BoardPath::ClassSpeed(s.rateClass);
    s.arriveMs = speed == 0 ? double(start) : double(start) + std::abs(s.target - from) * 1000.0 / speed;
    s.endAt = s.At(double(s.endMs));
    from = s.endAt;
    last = s.target;
    start = s.endMs;
    out.push_back(std::move(s));
  }
  return out;
}

bool ChannelMoves(const std::vector<BoardPath::Row>& rows, int index) {
  if (rows.empty()) return false;
  // Compared with the first row, not the pose before it: a channel going from 1000 to 1500 in row
  // one and staying there gives false.
  const int first = WirePosition(rows.front().pose[size_t(index)]);
  for (const BoardPath::Row& r : rows)
    if (WirePosition(r.pose[size_t(index)]) != first) return true;
  return false;
}
