/*
 * Each Next call turns clock places into music places and compares them: before the start with the
 * held place, afterwards with the medium's position, once the settle time is over.
 */
#include "play/MusicFollow.h"

#include <cstdlib>

namespace {
constexpr qint64 kNsPerMs = 1000000;
}  // namespace

void CMusicFollow::Begin(qint64 fromMs, int latencyMs, int lagMs) {
  m_fromMs = fromMs;
  m_latencyMs = latencyMs;
  m_lagMs = lagMs;
  m_started = false;
  m_settleUntilNs = 0;
}

void CMusicFollow::BeginPlaying(int latencyMs, int lagMs) {
  Begin(0, latencyMs, lagMs);
  m_started = true;
}

// Where the music is to be when the board is at `placeNs`.
qint64 CMusicFollow::MusicMs(qint64 placeNs) const { return placeNs / kNsPerMs - m_latencyMs; }

CMusicFollow::Step CMusicFollow::Next(qint64 nowNs, qint64 placeNowNs, qint64 placeLaterNs, qint64 positionMs) {
  const qint64 later = MusicMs(placeLaterNs);
  if (!m_started) {
    if (later < m_fromMs) return {};
    m_started = true;
    m_settleUntilNs = nowNs + kSettleMs * kNsPerMs;
    // Held at 1000 ms: with later at 1030 it starts where it is, at 1080 it starts from 1080.
    return {Step::Start, later - m_fromMs > kSeekMs ? later : -1};
  }
  if (nowNs < m_settleUntilNs) return {};
  if (std::llabs(positionMs - MusicMs(placeNowNs)) <= kSeekMs) return {};
  m_settleUntilNs = nowNs + kSettleMs * kNsPerMs;
  ++m_seeks;
  // The later place, since the clock moves on while the medium seeks.
  return {Step::Seek, later};
}
