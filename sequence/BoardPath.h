// Where a channel of the board stands while a row plays: the model the
// recorder measures its rows against (and the merge of a pass, and anything
// else that turns a path into rows).
//
// A row is a timed move: the board is at `from` when the row is sent, the row
// names the target and its step time T, and the rate code of the move is
// chosen as the messages choose it: from the travel against the position last
// sent, rate = diff / (T / 1000) truncated, one of 13 classes, none above 400
// (link/RateCode.h).
//
//   - With a rate class, the board ramps toward the target at the class's
//     speed and stands there once it has arrived. The class's speed is the
//     least speed above every rate the class stands for: a rate is truncated,
//     so class 1 ("up to 8") covers travels below 9 positions per second, and
//     the board moves at 9; class 12 ("301..349") moves at 350; class 13 at
//     401. A row therefore always arrives within its step time, as early as
//     its class allows, and the next row starts from its target.
//   - With no class (above 400) the board does not keep the step's time; it
//     is taken to stand at the target at once, from the moment the row is
//     sent (a servo given no rate goes as fast as it can, far faster than a
//     20 ms sample can tell).
//
// The virtual board (tools/vboard) draws a different path on purpose: it
// shows what the bytes say, each move in a straight line over its duration,
// whatever its code. Both take that straight line from StraightAt here.
#pragma once

#include "link/RateCode.h"

#include <QtGlobal>
#include <vector>

namespace BoardPath {

inline constexpr int kNoRateClass = 0;
inline constexpr int kSampleMs = 20;  // the board's unit of time, and the recorder's sample period

// The board's speed in positions per second for a rate class 1..13; 0 for none.
int ClassSpeed(int rateClass);

// The rate class of moving from `lastSent` to `target` over `stepTimeMs`, as
// the timed move message codes it (kNoRateClass when nothing moves or above 400).
int MoveClass(int lastSent, int target, int stepTimeMs);

// Where a channel that stood at `from` when a row to `target` of class
// `rateClass` was sent stands `tMs` later (before the next row).
double PositionAt(double from, int target, int rateClass, double tMs);

// A straight line from `from` to `to` over `spanMs` (at `to` at once for a
// span of 0): the virtual board's path of a timed move.
double StraightAt(double from, double to, qint64 spanMs, qint64 tMs);

// A row as the board plays it: its step time and its pose.
struct Row {
  int stepTime = 0;
  Pose pose{};
};

// How long the board holds a row before the next: (T div 20) x 20 ms, at
// least 20 ms, as playback spaces them.
int RowSpanMs(int stepTime);

// The position of channel `index` every 20 ms, from the moment the first of
// `rows` is sent (sample 0) for `count` samples, the board standing at
// `before` (every channel at the position last sent) when it starts. After
// the last row the channel stands still.
std::vector<double> Trace(const Pose& before, const std::vector<Row>& rows, int index, int count);

}  // namespace BoardPath
