// Easing per row, and the rows as the board gets them. A row may carry an
// ease: the channels it moves follow an eased curve over the row's span
// instead of the board's own ramp. Playing or exporting such a row bakes it
// into sub-moves on the 20 ms grid: the curve is sampled every 20 ms and the
// one reducer of sampled motion (sequence/MotionReducer.h) cuts it into
// timed moves, so that the board of the model (sequence/BoardPath.h, ramping
// at the rate classes) stays within 2 steps of the curve.
//
// Invariants of Bake():
//   - a row without an ease (Linear) is passed on as it is;
//   - an eased row's sub-moves are multiples of 20 ms, sum to the row's span
//     (BoardPath::RowSpanMs) and end at the row's pose;
//   - the line's budget holds: a sub-move of d ms carries at most
//     kBudgetBytesPer20Ms x d / 20 bytes (its message: 3 bytes and 3 a
//     changed channel), at 9600 baud about 19 bytes each 20 ms. Sub-moves are
//     therefore never shorter than the budget allows for the channels the
//     row moves; where the curve needs shorter ones the row is baked coarser
//     and flagged (`coarse`) with its largest error, never hidden.
#pragma once

#include "link/RateCode.h"

#include <QtGlobal>
#include <vector>

enum class Ease { Linear = 0, In = 1, Out = 2, InOut = 3, HoldJump = 4 };
inline constexpr int kEaseCount = 5;
inline constexpr int kBudgetBytesPer20Ms = 19;
inline constexpr int kEaseTolerance = 2;

// Where an ease stands at fraction x (0..1) of the row: 0 at the start, 1 at the end.
double EaseAt(Ease ease, double x);

struct EasedRow {
  int stepTime = 0;
  Pose pose{};
  Ease ease = Ease::Linear;
};

struct BakedRow {
  int stepTime = 0;  // ms; a multiple of 20 for a sub-move
  Pose pose{};
  int line = 0;      // the row it comes from
};

struct BakeResult {
  std::vector<BakedRow> rows;          // as the board gets them, in order
  std::vector<bool> coarse;            // per row given: the budget could not carry its ease
  std::vector<double> largestError;    // per row given: position steps (0 for a row not baked)
};

// The shortest sub-move (ms, a multiple of 20) whose message for `channels`
// changed channels fits the line's budget.
int ShortestSubMove(int channels);

// `before`: where the board stands when the first row is sent (125 on every
// channel for the data file).
BakeResult Bake(const Pose& before, const std::vector<EasedRow>& rows);
