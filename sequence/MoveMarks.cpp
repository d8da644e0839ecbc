#include "sequence/MoveMarks.h"

#include <algorithm>
#include <climits>

int ShortestStepTime(int diff) {
  diff = diff < 0 ? (diff == INT_MIN ? INT_MAX : -diff) : diff;
  if (diff == 0) return 0;
  // Far beyond any position range: the bound itself, without walking to it.
  if (diff > 1000000) return int(std::min<qint64>(INT_MAX, qint64(diff) * 1000 / (kMaxCodedRate + 1) + 1));
  // RateOf falls as the step time grows; start just below the bound
  // diff * 1000 / 401 and walk up to the first time that gives 400 or less
  // (the rate is truncated, so 400.9 still counts as 400).
  int t = std::max(1, int(qint64(diff) * 1000 / (kMaxCodedRate + 1)) - 1);
  while (RateOf(diff, t) > kMaxCodedRate) ++t;
  return t;
}

MoveMarks MarksOf(const Pose* previous, int stepTime, const Pose& pose) {
  MoveMarks m;
  m.stepTimeOutOfRange = stepTime < 0 || stepTime > kMaxStepTimeMs;
  int widest = 0;
  for (int i = 0; i < 16; ++i) {
    if (WirePosition(pose[size_t(i)]) != pose[size_t(i)]) m.outOfRange |= quint16(1u << i);
    // As the board gets them: positions held within 0..250.
    const int from = previous ? WirePosition((*previous)[size_t(i)]) : kFirstRowFrom;
    const int to = WirePosition(pose[size_t(i)]);
    if (to == from) continue;
    const int diff = int(std::min<qint64>(INT_MAX, qAbs(qint64(to) - from)));
    const int rate = RateOf(diff, stepTime);
    m.changed |= quint16(1u << i);
    m.rates[size_t(i)] = rate;
    if (rate > kMaxCodedRate) {
      m.tooFast |= quint16(1u << i);
      widest = std::max(widest, diff);
    }
  }
  if (m.tooFast) m.shortestStepTime = ShortestStepTime(widest);
  return m;
}
