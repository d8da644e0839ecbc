#include "link/RateCode.h"

#include <cstdlib>

// Upper bounds of the 13 rate classes. Every class includes its bound, except
// that class 12 ends at 349: a rate of exactly 350 is class 13.
int RateClass(int rate) {
  static const int kUpper[13] = {8, 10, 13, 17, 25, 50, 100, 150, 200, 250, 300, 349, 400};
  for (int i = 0; i < 13; ++i)
    if (rate <= kUpper[i]) return i + 1;
  return 0;
}

int UpRateCode(int rate) {
  const int c = RateClass(rate);
  return c ? 200 + c : 0;
}

int DownRateCode(int rate) {
  const int c = RateClass(rate);
  return c ? 213 + c : 0;
}

int RateOf(int diff, int stepTimeMs) {
  if (stepTimeMs == 0) return 0;
  // The floating form matters at the class bounds: 49 / 0.14 is 349.99..., so 349.
  const double rate = diff / (stepTimeMs / 1000.0);
  if (rate >= 2147483647.0) return 2147483647;
  if (rate <= -2147483648.0) return -2147483647 - 1;
  return int(rate);  // truncates toward zero
}

int WirePosition(int p) { return p < 0 ? 0 : p > kMaxWirePosition ? kMaxWirePosition : p; }

bool AppendItem(QByteArray& items, int index, int p, int& last, int stepTimeMs) {
  p = WirePosition(p);  // never 254 or 255, the end markers
  if (p == last) return false;
  const int rate = RateOf(std::abs(p - last), stepTimeMs);
  const int code = p > last ? UpRateCode(rate) : DownRateCode(rate);
  if (code != 0) items.append(char(code));
  items.append(char(index));
  items.append(char(p));
  last = p;
  return true;
}

QByteArray BuildTimedMove(const Pose& pose, Pose& last, int stepTimeMs) {
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(stepTimeMs / 20));  // low 8 bits
  for (int i = 0; i < 16; ++i) AppendItem(msg, i, pose[i], last[i], stepTimeMs);
  msg.append(char(kEndOfMessage));
  return msg;
}

QByteArray BuildDirect(int index, int position) {
  QByteArray msg;
  msg.append(char(kMsgDirect));
  msg.append(char(index));
  msg.append(char(WirePosition(position)));
  msg.append(char(kEndOfMessage));
  return msg;
}

int LowestChangedChannel(const Pose& pose, const Pose& last) {
  for (int i = 0; i < 16; ++i)
    if (WirePosition(pose[i]) != last[i]) return i + 1;
  return -1;
}
