// When a medium really started moving, told from its position sampled while
// it plays. A position read at `at` that has moved `d` ms away from where the
// medium was held says it started at `at - d`; the median over several such
// samples is the start, robust to a position reported a little late or a
// sample taken late by a busy thread. Plain arithmetic, no media.
#pragma once

#include <QtGlobal>
#include <utility>
#include <vector>

class CMusicStartEstimate {
 public:
  static constexpr int kFewestSamples = 5;

  void Add(qint64 atNs, qint64 positionMs) { m_samples.push_back({atNs, positionMs}); }
  void Clear() { m_samples.clear(); }
  // When the medium was at `heldMs` and moving: the median over the samples
  // taken from `afterNs` on with positions in (heldMs, heldMs + spanMs]; -1
  // with fewer than kFewestSamples of them.
  qint64 StartNs(qint64 heldMs, qint64 spanMs = 400, qint64 afterNs = 0) const;
  // How many samples StartNs would use.
  int Moving(qint64 heldMs, qint64 spanMs = 400, qint64 afterNs = 0) const;
  const std::vector<std::pair<qint64, qint64>>& Samples() const { return m_samples; }
  qint64 LastPosition() const { return m_samples.empty() ? 0 : m_samples.back().second; }

 private:
  std::vector<std::pair<qint64, qint64>> m_samples;  // (ns, position ms)
};
