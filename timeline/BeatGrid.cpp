/*
 * Finds beats on an evenly spaced grid and derives a tempo and first beat from a short series of
 * key taps, whose strictly rising times Tempo() relies on for its division.
 */
#include "timeline/BeatGrid.h"

#include <cmath>

qint64 BeatGrid::FirstBeatFrom(double ms) const {
  if (ms <= double(firstBeatMs)) return 0;
  return qint64(std::ceil((ms - double(firstBeatMs)) / PeriodMs()));
}

double BeatGrid::NearestBeat(double ms) const {
  if (ms <= double(firstBeatMs)) return double(firstBeatMs);
  // Halfway goes to the later beat: at 120 BPM from 100, 350 gives floor(0.5 + 0.5) = 1, the beat
  // at 600.
  return Beat(qint64(std::floor((ms - double(firstBeatMs)) / PeriodMs() + 0.5)));
}

void CTapTempo::Tap(qint64 wallMs, std::optional<qint64> mediaMs) {
  if (!m_taps.empty() && (wallMs - m_taps.back().wallMs > kRestartAfterMs || wallMs <= m_taps.back().wallMs))
    m_taps.clear();
  m_taps.push_back({wallMs, mediaMs});
  while (int(m_taps.size()) > kMaxTaps) m_taps.pop_front();
}

std::optional<CTapTempo::Result> CTapTempo::Tempo() const {
  if (m_taps.size() < 2) return std::nullopt;
  // Taps at 0, 480 and 1000 give 1000 / 2 = 500 ms, so 120 BPM.
  const double spacing = double(m_taps.back().wallMs - m_taps.front().wallMs) / double(m_taps.size() - 1);
  Result r;
  r.bpm = 60000.0 / spacing;
  if (r.bpm < BeatGrid::kMinBpm || r.bpm > BeatGrid::kMaxBpm) return std::nullopt;
  // Where the taps fall within one beat: the mean of their phases as angles,
  // so that taps on either side of a beat average to the beat.
  double s = 0, c = 0;
  int n = 0;
  for (const Tap_& t : m_taps) {
    if (!t.mediaMs) continue;
    const double angle = 2 * M_PI * std::fmod(double(*t.mediaMs), spacing) / spacing;
    s += std::sin(angle);
    c += std::cos(angle);
    ++n;
  }
  if (n >= 2) {
    double phase = std::atan2(s, c) / (2 * M_PI) * spacing;
    if (phase < 0) phase += spacing;
    // A phase that rounds up to a whole beat wraps to 0.
    r.firstBeatMs = qint64(std::llround(phase)) % qint64(std::llround(spacing));
  }
  return r;
}
