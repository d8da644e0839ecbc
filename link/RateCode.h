// Servo messages and the speed ramp. The board keeps no state we can read, so
// every message is built as a difference against the positions last put into
// a message (one table per sender).
#pragma once

#include <QByteArray>
#include <array>

using Pose = std::array<int, 16>;  // element k-1 is channel k (wire index k-1)

inline constexpr unsigned char kMsgDirect = 1;
inline constexpr unsigned char kMsgTimedMove = 2;
inline constexpr unsigned char kEndOfMessage = 255;
inline constexpr unsigned char kEndOfDataFile = 254;
inline constexpr unsigned char kStartOfDataFile = 0;
inline constexpr int kMaxWirePosition = 250;

// The position a message carries for `p`: p held within 0..250, so that a
// channel whose limits in config.ini reach beyond them never puts 254 (end of
// data file) or 255 (end of message) on the wire or into the data file. Every
// builder below applies it, and the last-sent tables hold what it gives.
int WirePosition(int p);

// The class 1..13 of a rate (see the table in RateCode.cpp), 0 above 400.
int RateClass(int rate);

int UpRateCode(int rate);    // rising code 201..213 of the rate's class, 0 above 400
int DownRateCode(int rate);  // falling code 214..226, 0 above 400

// Positions per second, diff / (T / 1000.0) in double, truncated; 0 when T is 0.
int RateOf(int diff, int stepTimeMs);

// Appends the item of channel index `index` moving from `last` to `p` over T ms
// (rate code when not 0, index, position) and sets `last` to p. Nothing when p == last.
// p is taken as WirePosition(p).
// Returns whether an item was appended.
bool AppendItem(QByteArray& items, int index, int p, int& last, int stepTimeMs);

// 2, T div 20, the items of every changed channel in channel order, 255; `last` is updated.
QByteArray BuildTimedMove(const Pose& pose, Pose& last, int stepTimeMs);

// 1, index, WirePosition(position), 255.
QByteArray BuildDirect(int index, int position);

// The lowest channel whose pose value (as WirePosition) differs from `last`, or -1.
int LowestChangedChannel(const Pose& pose, const Pose& last);
