/*
 * Feeds samples to libltc and keeps only decoded frames that continue the one before, so the first
 * frame of a run is not returned. The chain (m_previous, m_havePrevious) lives on across Write
 * calls, as does m_samples, which makes frame offsets count from the first sample ever given.
 */
#include "sync/LtcReader.h"

#include <ltc.h>

namespace {
constexpr int kQueueFrames = 32;
}

CLtcReader::CLtcReader(int sampleRate)
    : m_sampleRate(sampleRate), m_decoder(ltc_decoder_create(sampleRate / 25, kQueueFrames)) {}

CLtcReader::~CLtcReader() { ltc_decoder_free(static_cast<LTCDecoder*>(m_decoder)); }

std::vector<LtcFrame> CLtcReader::Write(const qint16* samples, size_t count) {
  auto* decoder = static_cast<LTCDecoder*>(m_decoder);
  std::vector<LtcFrame> found;
  ltc_decoder_write_s16(decoder, const_cast<short*>(reinterpret_cast<const short*>(samples)), count, m_samples);
  m_samples += qint64(count);
  LTCFrameExt ext;
  while (ltc_decoder_read(decoder, &ext)) {
    if (ext.reverse) {
      // Timecode played backwards breaks the chain: the next forward frame only starts a new one.
      m_havePrevious = false;
      continue;
    }
    SMPTETimecode t;
    ltc_frame_to_time(&t, &ext.ltc, 0);
    const std::optional<LtcRate> rate =
        RateOf(double(ext.off_end - ext.off_start + 1), m_sampleRate, ext.ltc.dfbit != 0);
    LtcFrame f{{t.hours, t.mins, t.secs, t.frame}, rate.value_or(LtcRate::Fps25), ext.off_start};
    const bool valid = rate.has_value();
    if (valid && m_havePrevious && FollowsOn(m_previous.tc, f.tc, f.rate)) found.push_back(f);
    m_havePrevious = valid;
    m_previous = f;
  }
  return found;
}
