// Linear timecode read from audio with libltc: 16-bit samples in, the frames
// found out, each with the sample its first edge came at (not when libltc
// could report it, a frame later) and the rate told from the frames' length.
// A frame counts only once the frame before it led to it (noise decodes
// nothing that lasts). Plain C++.
#pragma once

#include "sync/LtcTimecode.h"

#include <vector>

struct LtcFrame {
  Timecode tc;
  LtcRate rate = LtcRate::Fps25;
  qint64 startSample = 0;  // the frame's first edge, counted from the first sample given
};

class CLtcReader {
 public:
  explicit CLtcReader(int sampleRate = 48000);
  ~CLtcReader();
  CLtcReader(const CLtcReader&) = delete;
  CLtcReader& operator=(const CLtcReader&) = delete;

  // The next `count` samples; the frames they completed.
  std::vector<LtcFrame> Write(const qint16* samples, size_t count);
  int SampleRate() const { return m_sampleRate; }

 private:
  int m_sampleRate;
  void* m_decoder;  // LTCDecoder
  qint64 m_samples = 0;
  bool m_havePrevious = false;
  LtcFrame m_previous;
};
