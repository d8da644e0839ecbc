/*
 * Projects each moving sample back to a start time; counting and estimating share one filter, so
 * they agree.
 */
#include "sequence/MusicStart.h"

#include <algorithm>

namespace {
constexpr qint64 kNsPerMs = 1000000;
// A reading still at heldMs would give its own sample time as the start, so it is left out.
bool Counts(const std::pair<qint64, qint64>& s, qint64 heldMs, qint64 spanMs, qint64 afterNs) {
  return s.first >= afterNs && s.second > heldMs && s.second <= heldMs + spanMs;
}
}  // namespace

int CMusicStartEstimate::Moving(qint64 heldMs, qint64 spanMs, qint64 afterNs) const {
  return int(std::count_if(m_samples.begin(), m_samples.end(),
                           [&](const auto& s) { return Counts(s, heldMs, spanMs, afterNs); }));
}

qint64 CMusicStartEstimate::StartNs(qint64 heldMs, qint64 spanMs, qint64 afterNs) const {
  std::vector<qint64> starts;
  // Held at 1000, a reading of 1030 taken at 50 ms gives 20 ms.
  for (const auto& s : m_samples)
    if (Counts(s, heldMs, spanMs, afterNs)) starts.push_back(s.first - (s.second - heldMs) * kNsPerMs);
  if (int(starts.size()) < kFewestSamples) return -1;
  // An even count takes the upper middle value, the fourth of six.
  std::nth_element(starts.begin(), starts.begin() + starts.size() / 2, starts.end());
  return starts[starts.size() / 2];
}
