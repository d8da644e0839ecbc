// How the board moves its 16 channels. Every channel starts at 125 and
// stands still. A direct message puts a channel at its position at once; a
// timed move carries each named channel from wherever it is at that moment to
// its target in a straight line over duration x 20 ms (at once for duration 0).
// The rate code of an item does not change the path: the duration does (the
// straight line of sequence/BoardPath.h; the recorder's model of a real board
// ramps by the rate class instead, see there). Time
// is given by the caller (milliseconds on any steady clock), so tests can run
// the board on a clock of their own.
#pragma once

#include "tools/vboard/BoardProtocol.h"

#include <QtGlobal>
#include <array>

inline constexpr int kBoardStartPosition = 125;
// The last rate code of a channel that has had no timed move yet.
inline constexpr int kNoRateCodeYet = -1;

class CBoardMotion {
 public:
  CBoardMotion();

  // Every channel back at 125, still, with no rate code.
  void Reset(qint64 nowMs);
  // Direct, TimedMove and FileRecord events move channels; the others do nothing.
  void Apply(const BoardEvent& event, qint64 nowMs);
  void MoveNow(int index, int position, qint64 nowMs);
  void MoveTimed(const std::vector<BoardItem>& items, int duration, qint64 nowMs);

  double ExactPosition(int index, qint64 nowMs) const;
  int Position(int index, qint64 nowMs) const;  // rounded to the nearest step
  int Target(int index) const { return m_ch[index].to; }
  qint64 ArrivalMs(int index) const { return m_ch[index].startMs + m_ch[index].spanMs; }
  bool Moving(qint64 nowMs) const;
  // The code of the channel's last timed item: 201..226, 0 for an item that
  // carried none, kNoRateCodeYet before any. Direct messages leave it alone.
  int LastRateCode(int index) const { return m_ch[index].rateCode; }

 private:
  struct Channel {
    double from = kBoardStartPosition;
    int to = kBoardStartPosition;
    qint64 startMs = 0;
    qint64 spanMs = 0;
    int rateCode = kNoRateCodeYet;
  };
  std::array<Channel, kBoardChannels> m_ch;
};
