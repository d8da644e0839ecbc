/*
 * Holds for each channel one stretch of movement (from, to, start, span) and works out positions
 * from it when asked, so nothing has to be advanced as time passes. Events only replace the
 * stretch.
 */
#include "tools/vboard/BoardMotion.h"

#include "sequence/BoardPath.h"

#include <cmath>

CBoardMotion::CBoardMotion() = default;

void CBoardMotion::Reset(qint64 nowMs) {
  for (Channel& c : m_ch) c = Channel{kBoardStartPosition, kBoardStartPosition, nowMs, 0, kNoRateCodeYet};
}

void CBoardMotion::Apply(const BoardEvent& event, qint64 nowMs) {
  switch (event.kind) {
    case BoardEventKind::Direct:
      for (const BoardItem& it : event.items) MoveNow(it.index, it.position, nowMs);
      break;
    case BoardEventKind::TimedMove:
    case BoardEventKind::FileRecord:
      MoveTimed(event.items, event.duration, nowMs);
      break;
    default:
      break;
  }
}

void CBoardMotion::MoveNow(int index, int position, qint64 nowMs) {
  if (index < 0 || index >= kBoardChannels) return;
  Channel& c = m_ch[index];
  // Both ends equal and a span of zero: a timed move under way on this channel is given up.
  c.from = position;
  c.to = position;
  c.startMs = nowMs;
  c.spanMs = 0;
}

void CBoardMotion::MoveTimed(const std::vector<BoardItem>& items, int duration, qint64 nowMs) {
  const qint64 span = qint64(duration) * kDurationUnitMs;
  for (const BoardItem& it : items) {
    if (it.index < 0 || it.index >= kBoardChannels) continue;
    Channel& c = m_ch[it.index];
    // Must be read before the fields below change. A channel sent from 125 to 225 over 1000 ms and
    // turned around after 500 ms starts again from 175.
    c.from = ExactPosition(it.index, nowMs);  // a channel still on its way turns from where it is
    c.to = it.position;
    c.startMs = nowMs;
    c.spanMs = span;
    c.rateCode = it.rateCode;
  }
}

// The index is not checked here, unlike in the moves: callers keep it within the channels.
double CBoardMotion::ExactPosition(int index, qint64 nowMs) const {
  const Channel& c = m_ch[index];
  return BoardPath::StraightAt(c.from, c.to, c.spanMs, nowMs - c.startMs);
}

int CBoardMotion::Position(int index, qint64 nowMs) const {
  return int(std::lround(ExactPosition(index, nowMs)));
}

bool CBoardMotion::Moving(qint64 nowMs) const {
  // A channel counts as moving for its whole span, even towards the position it already has, and
  // as still from the moment of arrival.
  for (const Channel& c : m_ch)
    if (c.spanMs > 0 && nowMs < c.startMs + c.spanMs) return true;
  return false;
}
