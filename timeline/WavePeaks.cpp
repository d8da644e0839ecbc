/*
 * Keeps one running maximum for each window, so buffers that overlap, repeat or come out of order
 * give the same peaks. Add drops samples past the end that SetLengthMs last set; peaks stored
 * before the length became known stay. PeakOver then reduces a range of windows to one value for
 * drawing.
 */
#include "timeline/WavePeaks.h"

#include <algorithm>

CPeakAccumulator::CPeakAccumulator(int sampleRate)
    : m_sampleRate(std::max(sampleRate, 1)),
      m_samplesPerPeak(std::max(1, m_sampleRate * kPeakWindowMs / 1000)),
      m_endSample(kPeakUnknownLengthMs * m_sampleRate / 1000) {}

void CPeakAccumulator::SetLengthMs(qint64 lengthMs) {
  const qint64 ms = lengthMs > 0 ? std::min(lengthMs + kPeakLengthSlackMs, kPeakUnknownLengthMs) : kPeakUnknownLengthMs;
  m_endSample = ms * m_sampleRate / 1000;
}

void CPeakAccumulator::Add(qint64 firstSample, const qint16* samples, qint64 count) {
  if (count <= 0) return;
  firstSample = std::max<qint64>(firstSample, 0);
  if (firstSample >= m_endSample) return;  // stamped beyond the medium's end
  count = std::min(count, m_endSample - firstSample);
  const qint64 end = firstSample + count;
  // Rounded up, so a window just begun has its peak: with 160 samples a window, an end of 161
  // needs two.
  const size_t windows = size_t((end + m_samplesPerPeak - 1) / m_samplesPerPeak);
  if (m_peaks.size() < windows) m_peaks.resize(windows, 0);
  qint64 n = firstSample;
  for (qint64 i = 0; i < count;) {
    // One window at a time: its share of the samples, then one store.
    const qint64 window = n / m_samplesPerPeak;
    const qint64 take = std::min<qint64>(count - i, (window + 1) * m_samplesPerPeak - n);
    int peak = 0;
    // Widened to int first, as 16 bits cannot hold the magnitude of -32768; the 32768 is capped to
    // 32767 below.
    for (qint64 j = i; j < i + take; ++j) peak = std::max(peak, std::abs(int(samples[j])));
    quint16& stored = m_peaks[size_t(window)];
    stored = quint16(std::max<int>(stored, std::min(peak, kPeakFullScale)));
    i += take;
    n += take;
  }
  m_reached = std::max(m_reached, end);
}

qint64 CPeakAccumulator::ReachedMs() const { return m_reached * 1000 / m_sampleRate; }

quint16 PeakOver(const std::vector<quint16>& peaks, qint64 from, qint64 to) {
  from = std::max<qint64>(from, 0);
  to = std::min<qint64>(to, qint64(peaks.size()));
  if (from >= to) return 0;
  return *std::max_element(peaks.begin() + from, peaks.begin() + to);
}
