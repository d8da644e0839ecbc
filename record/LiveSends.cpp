/*
 * Holds, per channel, the position wanted, the one last sent and the tick its waiting began. Set
 * updates the wishes; TakeTick sends the longest waiting and moves the tick count on.
 */
#include "record/LiveSends.h"

#include <algorithm>
#include <bitset>

CLiveSends::CLiveSends(const Pose& lastSent) : m_last(lastSent), m_want(lastSent) { m_waitingSince.fill(-1); }

void CLiveSends::Set(quint16 armed, const Pose& inputs) {
  for (int i = 0; i < 16; ++i) {
    if (!(armed & (1u << i))) continue;
    m_want[size_t(i)] = WirePosition(inputs[size_t(i)]);
    const bool differs = m_want[size_t(i)] != m_last[size_t(i)];
    // A channel already waiting keeps its first tick, so constant movement does not cost it its
    // turn; one moved back to the sent position stops waiting.
    if (!differs) m_waitingSince[size_t(i)] = -1;
    else if (m_waitingSince[size_t(i)] < 0) m_waitingSince[size_t(i)] = m_tick;
  }
}

QByteArray CLiveSends::TakeTick() {
  QByteArray out;
  for (int n = 0; n < kChannelsPerTick; ++n) {
    int pick = -1;
    for (int i = 0; i < 16; ++i) {  // the longest waiting; the lower channel on a tie
      const qint64 since = m_waitingSince[size_t(i)];
      if (since >= 0 && (pick < 0 || since < m_waitingSince[size_t(pick)])) pick = i;
    }
    if (pick < 0) break;
    out += BuildDirect(pick, m_want[size_t(pick)]);
    m_last[size_t(pick)] = m_want[size_t(pick)];
    m_waitingSince[size_t(pick)] = -1;
  }
  ++m_tick;
  return out;
}

bool CLiveSends::TooManyFor20Ms(quint16 armed) { return int(std::bitset<16>(armed).count()) > kChannelsPerTick; }
