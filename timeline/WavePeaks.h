// The waveform of a piece of music as peaks: for each 20 ms of it, the
// largest magnitude of its samples (16-bit, 0..32767). No widgets.
#pragma once

#include <QtGlobal>
#include <vector>

inline constexpr int kPeakWindowMs = 20;
inline constexpr int kPeakFullScale = 32767;
// Memory follows the medium's length, never the decoder's time stamps: a
// sample stamped beyond the end is dropped. The end is the medium's length
// and this much more (a decoder's length is approximate); until the length is
// known, kPeakUnknownLengthMs (six hours: about 2 MB of peaks).
inline constexpr qint64 kPeakLengthSlackMs = 1000;
inline constexpr qint64 kPeakUnknownLengthMs = 6LL * 3600 * 1000;

class CPeakAccumulator {
 public:
  // Samples of one channel at `sampleRate` per second.
  explicit CPeakAccumulator(int sampleRate);

  // `count` samples, the first being sample number `firstSample` of the
  // music (a buffer's start time); samples may come in any order, and a gap
  // stays silent.
  // Samples at or beyond the end (see above) are dropped.
  void Add(qint64 firstSample, const qint16* samples, qint64 count);
  // The medium's length once known (0 or less: not known).
  void SetLengthMs(qint64 lengthMs);
  // The peaks so far, one per 20 ms window begun.
  const std::vector<quint16>& Peaks() const { return m_peaks; }
  // How far into the music the samples reach, in ms.
  qint64 ReachedMs() const;
  int SamplesPerPeak() const { return m_samplesPerPeak; }

 private:
  int m_sampleRate;
  int m_samplesPerPeak;
  qint64 m_reached = 0;  // one past the last sample added
  qint64 m_endSample;    // samples from here on are dropped
  std::vector<quint16> m_peaks;
};

// The largest peak among peaks [from, to) (0 when empty): what one pixel
// shows when it covers several windows.
quint16 PeakOver(const std::vector<quint16>& peaks, qint64 from, qint64 to);
