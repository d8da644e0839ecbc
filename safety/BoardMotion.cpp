/*
 * Keeps one ramp per channel and works out positions from it on demand, so nothing has to be
 * advanced by a timer. Note decodes a message and hands its items to Start, which replaces the
 * ramps of the channels named; PositionAt evaluates a ramp at a given time, and PoseAt rounds the
 * results to a pose. BuildHoldMessage turns such a pose into a timed move.
 */
#include "safety/BoardMotion.h"

#include "safety/SpeedLimit.h"
#include "sequence/BoardPath.h"

#include <cmath>

CBoardRamps::CBoardRamps() {
  Pose centre;
  centre.fill(125);
  Reset(centre);
}

void CBoardRamps::Reset(const Pose& pose, qint64 atMs) {
  for (size_t i = 0; i < m_ramps.size(); ++i) {
    const int p = WirePosition(pose[i]);
    // Start and target are equal, so the ramp has no distance to cover.
    m_ramps[i] = {double(p), p, BoardPath::kNoRateClass, atMs};
  }
}

void CBoardRamps::Start(int index, int target, int rateClass, qint64 atMs) {
  Ramp& r = m_ramps[size_t(index)];
  // Taken before the other fields change, since PositionAt must still read the old ramp; a channel
  // caught midway starts again from there.
  r.from = PositionAt(index, atMs);
  r.target = target;
  r.rateClass = rateClass;
  r.startMs = atMs;
}

void CBoardRamps::Note(const QByteArray& message, qint64 atMs) {
  const int n = int(message.size());
  if (n < 3 || quint8(message[n - 1]) != kEndOfMessage) return;
  const int type = quint8(message[0]);
  if (type == kMsgDirect) {
    if (n != 4 || quint8(message[1]) >= 16 || quint8(message[2]) > kMaxWirePosition) return;
    Start(quint8(message[1]), quint8(message[2]), BoardPath::kNoRateClass, atMs);
    return;
  }
  if (type != kMsgTimedMove) return;
  // Items first, applied only when the whole message reads as one.
  struct Item {
    int index, position, rateClass;
  };
  std::array<Item, 16> items{};
  int count = 0;
  // An item is an index and a position, with an optional rate code in front: 2, 0, 5, 200, 255
  // sends index 5 to 200 without a rate class.
  for (int i = 2; i < n - 1;) {
    const int rateClass = SpeedLimit::ClassOfCode(quint8(message[i]));
    if (rateClass != BoardPath::kNoRateClass) ++i;
    // An item cut short by the end byte, or a seventeenth item, drops the whole message.
    if (i + 1 >= n - 1 || count == int(items.size())) return;
    const int index = quint8(message[i]), position = quint8(message[i + 1]);
    if (index >= 16 || position > kMaxWirePosition) return;
    items[size_t(count++)] = {index, position, rateClass};
    i += 2;
  }
  for (int k = 0; k < count; ++k) Start(items[size_t(k)].index, items[size_t(k)].position, items[size_t(k)].rateClass, atMs);
}

double CBoardRamps::PositionAt(int index, qint64 atMs) const {
  const Ramp& r = m_ramps[size_t(index)];
  return BoardPath::PositionAt(r.from, r.target, r.rateClass, double(atMs - r.startMs));
}

Pose CBoardRamps::PoseAt(qint64 atMs) const {
  Pose pose{};
  for (size_t i = 0; i < pose.size(); ++i) pose[i] = WirePosition(int(std::lround(PositionAt(int(i), atMs))));
  return pose;
}

QByteArray BuildHoldMessage(const Pose& where) {
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(0));
  for (size_t i = 0; i < where.size(); ++i) {
    msg.append(char(i));
    msg.append(char(WirePosition(where[i])));
  }
  msg.append(char(kEndOfMessage));
  return msg;
}
