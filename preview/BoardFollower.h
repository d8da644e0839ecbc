// Where the board's channels stand now, from what was sent to it, by the
// board's model (sequence/BoardPath.h): a direct position is reached at once,
// a timed move ramps toward its target at its rate class's speed from where
// the channel stood when it was sent. And where they stand at a time of the
// sequence, for a playhead: the rows laid end to end from 0, eased rows by
// their sub-moves, each a timed move from where the one before left the board.
//
// A timed move can be learned a little after its target is (the writer's
// table is read on a timer, the row's report comes through the event queue):
// a target first taken as direct turns into the timed move when its report
// comes within kLateMs, from where the channel stood when the target was seen.
#pragma once

#include "preview/FigurePose.h"
#include "sequence/BoardPath.h"
#include "sequence/PlaybackEngine.h"

#include <optional>
#include <vector>

class CBoardFollower {
 public:
  static constexpr double kLateMs = 200;

  // The board is taken to stand at `pose` now.
  void Reset(const Pose& pose, double nowMs);
  // What the board was sent, as the writer's table has it: every channel
  // whose target changed goes there at once (direct positions).
  void Sent(const Pose& sent, double nowMs);
  // A timed move of `stepTimeMs` to `pose` went out (a row, a sub-move).
  void TimedMove(const Pose& pose, int stepTimeMs, double nowMs);
  Positions At(double nowMs) const;
  bool Moving(double nowMs) const;  // some channel has not arrived yet
  const Pose& Target() const { return m_target; }

 private:
  struct Move {
    double from = 0;     // where the channel stood when the move was sent
    double startMs = 0;
    int rateClass = BoardPath::kNoRateClass;
    bool direct = true;  // a target seen in the table, no timed move known for it yet
    int lastSent = 0;    // the target before this one (the rate class is measured from it)
  };
  double PositionOf(size_t k, double nowMs) const;
  Pose m_target{};
  std::array<Move, 16> m_moves{};
};

// The rows' place on the sequence's axis: a line's row is sent at the sum of
// the spans (BoardPath::RowSpanMs) of the rows before it; an eased row's
// sub-moves one after the other by their own spans.
// Where every channel stands `ms` after the first row was sent, the board
// standing at the first row's pose before it; after the last row, at the
// last target. Empty rows: nothing.
std::optional<Positions> PositionsAtMs(const std::vector<PlayRow>& rows, qint64 ms);
// Where line `line` starts on that axis.
qint64 LineStartMs(const std::vector<PlayRow>& rows, int line);
