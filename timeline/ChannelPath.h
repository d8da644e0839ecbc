// One channel's position over the rows as the board moves it, as a list of
// segments to draw: each row, sent at the start of its block, takes the
// channel from where it stands toward the row's target at the rate class the
// timed move gives it (sequence/BoardPath.h, the one model of the board),
// arrives as early as the class allows and stands there until the next row.
// A move with no class (a rate above 400, the too-fast rule of
// sequence/MoveMarks.h) is at its target at once and is marked. No widgets.
//
// Invariants:
//   - segment i spans row i's block: start = the sum of the spans before it
//     (BoardPath::RowSpanMs, the spacing of playback and of the timeline's
//     blocks), end = start + its span;
//   - `from` of row i is `endAt` of row i - 1 (the first row's is `before`);
//   - at any time within a segment, At() gives BoardPath::PositionAt of the
//     segment's move, so sampling the segments every 20 ms gives
//     BoardPath::Trace sample for sample.
#pragma once

#include "sequence/BoardPath.h"

#include <QtGlobal>
#include <optional>
#include <vector>

struct PathSegment {
  qint64 startMs = 0;  // the row is sent
  qint64 endMs = 0;    // the next row is sent
  double from = 0;     // where the channel stands at startMs
  int target = 0;      // the row's position as the board gets it
  int rateClass = BoardPath::kNoRateClass;
  double arriveMs = 0;  // when it stands at the target (may lie after endMs: it does not get there)
  double endAt = 0;     // where it stands at endMs
  bool tooFast = false;  // the row moves the channel at a rate above 400
  int lateMs = 0;        // under a speed limit: how late it reaches the target (whole ms), 0 when on time
  // An eased row: the sub-moves it is sent as (timeline/EasedPath.h), each a
  // segment of its own spanning the row's block; empty for a plain row.
  std::vector<PathSegment> sub;

  double At(double ms) const;
};

// The segments of channel `index` (0..15) for `rows`, the board standing at
// `before` when the first is sent.
std::vector<PathSegment> ChannelPath(const Pose& before, const std::vector<BoardPath::Row>& rows, int index);

// The segments of channel `index` under a speed limit of `limit` steps per
// second (safety/SpeedLimit.h): each move carries no faster a class than the
// limit allows, and a row that leaves the channel as it is lets the ramp it
// was given go on. Sampled every 20 ms it gives SpeedLimit::LimitedTrace.
// Without a limit, ChannelPath.
std::vector<PathSegment> LimitedChannelPath(const Pose& before, const std::vector<BoardPath::Row>& rows, int index,
                                            std::optional<int> limit);

// Whether channel `index` changes anywhere in `rows` (its position in some
// row differs from the first row's): a channel in use.
bool ChannelMoves(const std::vector<BoardPath::Row>& rows, int index);
