/*
 * Plays records on their own time line: each due time is the previous one plus that record's
 * duration, so late calls catch up without drift.
 */
#include "tools/vboard/DataPlayer.h"

void CDataPlayer::Start(std::vector<BoardEvent> records, bool loop, qint64 nowMs) {
  m_records = std::move(records);
  qint64 total = 0;
  for (const BoardEvent& r : m_records) total += qint64(r.duration) * kDurationUnitMs;
  m_loopRefused = loop && total == 0 && !m_records.empty();
  // With a total of 0 a loop would never leave the while in Advance.
  m_loop = loop && total > 0;
  m_playing = !m_records.empty();
  m_next = 0;
  m_pass = 0;
  m_nextDue = nowMs;
}

void CDataPlayer::Stop() { m_playing = false; }

std::vector<CDataPlayer::Played> CDataPlayer::Advance(qint64 nowMs, CBoardMotion& motion) {
  std::vector<Played> played;
  while (m_playing && nowMs >= m_nextDue) {
    // Seen only once the last duration has run out.
    if (m_next == int(m_records.size())) {
      if (!m_loop) {  // the last move has run out
        m_playing = false;
        break;
      }
      m_next = 0;
      ++m_pass;
    }
    const BoardEvent& r = m_records[size_t(m_next)];
    motion.Apply(r, m_nextDue);
    played.push_back(Played{m_next, m_pass, m_nextDue});
    m_nextDue += qint64(r.duration) * kDurationUnitMs;
    ++m_next;
  }
  return played;
}
