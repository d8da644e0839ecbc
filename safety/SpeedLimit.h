// A speed limit per channel on the board's own terms. The board is told how
// fast to travel only through a timed move's rate code (link/RateCode.h), so
// a channel limited to S steps per second gets no faster a code than the
// fastest rate class whose bound is at or below S (the bounds 8, 10, 13, 17,
// 25, 50, 100, 150, 200, 250, 300, 349, 400; below 8, the slowest class). An
// item that asks for a faster class, or for none (above 400, as fast as the
// servo goes), carries the limit's class instead; a slower one keeps its own.
//
// A row that asks for more than its channel's limit then arrives late: on
// the board model (sequence/BoardPath.h) the channel ramps at its class's
// speed from where it stands, and reaches the target after the row's span is
// over. A channel a row leaves as it is goes on with the ramp it was given.
#pragma once

#include "link/RateCode.h"
#include "sequence/BoardPath.h"

#include <QByteArray>
#include <array>
#include <optional>
#include <vector>

namespace SpeedLimit {

// Per channel (index 0 is channel 1): steps per second, none for no limit.
using Limits = std::array<std::optional<int>, 16>;

// The rate class 1..13 a limit allows; kNoRateClass for none or a limit
// below 1 (no limit at all).
int LimitClass(std::optional<int> stepsPerSecond);
// The class an item carries under a limit's class: the asked class
// (kNoRateClass: none, the fastest) or the limit's, whichever is slower; the
// asked class when the limit's class is kNoRateClass.
int LimitedClass(int askedClass, int limitClass);
// The code of a class 1..13 rising (201..213) or falling (214..226); 0 for none.
int CodeOfClass(int rateClass, bool rising);
// The class of a rate code 201..226; kNoRateClass for anything else.
int ClassOfCode(int code);

// A timed move message (2, duration, items, 255) with each limited channel's
// item carrying no faster a code than its limit allows; `before` holds the
// positions last sent before it (for the direction of an item without a
// code). The duration and the positions stay as they are. Anything else (a
// direct position message, a message cut short) is given back unchanged, as
// is every message when no channel is limited.
QByteArray LimitTimedMove(const QByteArray& message, const Pose& before, const Limits& limits);

// How much later than `spanMs` a channel standing at `from` reaches `target`
// ramping at the speed of `rateClass`: 0 when it arrives within the span, or
// when it has no class (it is there at once).
double LateMs(double from, int target, int rateClass, int spanMs);

// One row as the board plays it under the limits.
struct LimitedRow {
  int lateMs = 0;    // the latest of its channels (rounded up to whole ms), 0 when none is late
  int channel = 0;   // that channel (1..16), 0 when none is late
  std::array<int, 16> lateByChannel{};  // each channel's (index 0 is channel 1), whole ms, 0 when on time
};
// Whether any channel has a limit.
bool AnyLimit(const Limits& limits);
// Every row of `rows` played in order from `before` (the positions last
// sent, the board standing there), each sent when the one before it has
// held its span (BoardPath::RowSpanMs).
std::vector<LimitedRow> LimitedRows(const Pose& before, const std::vector<BoardPath::Row>& rows, const Limits& limits);

// Where channel `index` stands every 20 ms under its limit (as
// BoardPath::Trace gives it without one): what the lanes draw.
std::vector<double> LimitedTrace(const Pose& before, const std::vector<BoardPath::Row>& rows, int index, int count,
                                 std::optional<int> limit);

}  // namespace SpeedLimit
