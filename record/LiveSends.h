// Live sending of the armed channels while recording, within what the line
// carries: at 9600 baud about 19 bytes per 20 ms tick. Each channel keeps
// only its newest position (a newer one replaces one not sent yet), and a
// tick takes direct position messages (1, index, position, 255: 4 bytes) for
// at most kChannelsPerTick channels, the ones waiting longest first, so that
// nothing queues up behind the line and every armed channel gets its turn.
// With more channels armed than that, each is sent less often than every
// 20 ms: TooManyFor20Ms() says so. No widgets.
#pragma once

#include "link/RateCode.h"

#include <QByteArray>
#include <array>

inline constexpr int kLineBytesPerTick = 19;  // 9600 baud, 10 bits a byte, 20 ms
inline constexpr int kDirectMessageBytes = 4;
inline constexpr int kChannelsPerTick = kLineBytesPerTick / kDirectMessageBytes;

class CLiveSends {
 public:
  // `lastSent`: the positions the board was last given.
  explicit CLiveSends(const Pose& lastSent);

  // The newest inputs of the armed channels (bit k-1 of `armed` is channel k).
  void Set(quint16 armed, const Pose& inputs);
  // This tick's bytes: at most kChannelsPerTick messages; the last-sent
  // table follows. Empty when every channel stands where it was sent.
  QByteArray TakeTick();
  const Pose& LastSent() const { return m_last; }

  static bool TooManyFor20Ms(quint16 armed);

 private:
  Pose m_last;
  Pose m_want;
  std::array<qint64, 16> m_waitingSince{};  // the tick a channel began waiting, -1 when not waiting
  qint64 m_tick = 0;
};
