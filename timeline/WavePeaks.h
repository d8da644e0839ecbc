// The waveform of a piece of music as peaks: for each 20 ms of it, the
// largest magnitude of its samples (16-bit, 0..32767). No widgets.
#pragma once

#include <QtGlobal>
#include <vector>

inline constexpr int kPeakWindowMs = 20;
inline constexpr int kPeakFullScale = 32767;

class CPeakAccumulator {
 public:
  // Samples of one channel at `sampleRate` per second.
  explicit CPeakAccumulator(int sampleRate);

  // `count` samples, the first being sample number `firstSample` of the
  // music (a buffer's start time); samples may come in any order, and a gap
  // stays silent.
  void Add(qint64 firstSample, const qint16* samples, qint64 count);
  // The peaks so far, one per 20 ms window begun.
  const std::vector<quint16>& Peaks() const { return m_peaks; }
  // How far into the music the samples reach, in ms.
  qint64 ReachedMs() const;
  int SamplesPerPeak() const { return m_samplesPerPeak; }

 private:
  int m_sampleRate;
  int m_samplesPerPeak;
  qint64 m_reached = 0;  // one past the last sample added
  std::vector<quint16> m_peaks;
};

// The largest peak among peaks [from, to) (0 when empty): what one pixel
// shows when it covers several windows.
quint16 PeakOver(const std::vector<quint16>& peaks, qint64 from, qint64 to);
