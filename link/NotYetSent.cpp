/*
 * LowestChannelToSend only reads the tables, while the two builders update them as they append, so
 * a caller that only wants the bytes must pass copies.
 */
#include "link/NotYetSent.h"

int LowestChannelToSend(const Pose& pose, const Pose& last, const ChannelFlags& notSent) {
  for (int i = 0; i < 16; ++i)
    if (WirePosition(pose[size_t(i)]) != last[size_t(i)] || notSent[size_t(i)]) return i + 1;
  return -1;
}

bool AppendItemResending(QByteArray& items, int index, int p, int& last, bool& notSent, int stepTimeMs) {
  p = WirePosition(p);  // never 254 or 255, the end markers
  if (p != last) {
    AppendItem(items, index, p, last, stepTimeMs);
    notSent = false;
    return true;
  }
  // Here p equals last, so only the flag can force an item, and last needs no update.
  if (!notSent) return false;
  items.append(char(UpRateCode(RateOf(0, stepTimeMs))));
  items.append(char(index));
  items.append(char(p));
  notSent = false;
  return true;
}

QByteArray BuildTimedMoveResending(const Pose& pose, Pose& last, ChannelFlags& notSent, int stepTimeMs) {
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(WireDuration(stepTimeMs)));  // never 254 or 255
  // With nothing changed or flagged the loop adds nothing, leaving 3 bytes: type, duration, end.
  for (int i = 0; i < 16; ++i)
    AppendItemResending(msg, i, pose[size_t(i)], last[size_t(i)], notSent[size_t(i)], stepTimeMs);
  msg.append(char(kEndOfMessage));
  return msg;
}
