/*
 * Gives the boards beside board 1 their part in eased rows. The rows are walked in order while the
 * position of every board is carried along, because a row's curve starts where the row before it
 * ended. A row's sub-moves serve as the common time grid: board 1's own where it has them,
 * otherwise one baked for the first other board that yields a grid. Each board's curve is then
 * sampled on that grid, or the board gets the plain row.
 */
#include "sequence/EasedBoards.h"

#include "sequence/BoardPath.h"
#include "sequence/EasedExport.h"

#include <algorithm>
#include <cmath>

namespace {

Pose WirePose(const Pose& p) {
  Pose w;
  for (size_t k = 0; k < w.size(); ++k) w[k] = WirePosition(p[k]);
  return w;
}

int ChangedChannels(const Pose& from, const Pose& to) {
  int n = 0;
  for (size_t k = 0; k < from.size(); ++k) n += from[k] != to[k];
  return n;
}

// Where a board going from `from` to `to` with `ease` stands at `atMs` of a row spanning `spanMs`.
Pose EasedPose(const Pose& from, const Pose& to, Ease ease, int atMs, int spanMs) {
  // Returning `to` itself makes the last sub-move land on the target free of rounding. Before
  // that, 125 to 145 at a fraction of 0.5 gives 135.
  if (atMs >= spanMs) return to;
  const double f = EaseAt(ease, double(atMs) / spanMs);
  Pose p;
  for (size_t k = 0; k < p.size(); ++k) p[k] = from[k] + int(std::lround((to[k] - from[k]) * f));
  return p;
}

// The step times of a board's own sub-moves for the row (none: it is not baked).
std::vector<int> OwnGrid(const Pose& from, const PlayRow& row, const Pose& to, Ease ease) {
  const BakeResult baked = Bake(from, {{row.stepTimeMs, to, ease}});
  std::vector<int> grid;
  if (baked.rows.size() < 2) return grid;
  for (const BakedRow& b : baked.rows) grid.push_back(b.stepTime);
  return grid;
}

// Each board's moves of one row on `grid` (the sub-moves' step times).
void EaseRowBoards(PlayRow& row, const std::vector<Pose>& from, Ease ease) {
  const size_t boards = row.boards.size();
  const int span = BoardPath::RowSpanMs(row.stepTimeMs);
  for (PlayRow& sub : row.subMoves) {
    sub.boards.assign(boards, Pose{});
    sub.boardSteps.assign(boards, 0);
  }
  for (size_t b = 0; b < boards; ++b) {
    const Pose to = WirePose(row.boards[b]);
    std::vector<Pose> poses;
    bool fits = true;
    int at = 0;
    Pose last = from[b];
    for (const PlayRow& sub : row.subMoves) {
      at += sub.stepTimeMs;
      poses.push_back(EasedPose(from[b], to, ease, at, span));
      const int bytes = 3 + 3 * ChangedChannels(last, poses.back());
      // Cross-multiplied to stay in integers: a 40 ms sub-move may carry 38 bytes, so 11 changed
      // channels (36 bytes) fit and 12 (39) do not. One sub-move over budget rules out the grid
      // for this board's whole row.
      fits = fits && bytes * 20 <= kBudgetBytesPer20Ms * sub.stepTimeMs;
      last = poses.back();
    }
    for (size_t j = 0; j < row.subMoves.size(); ++j) {
      PlayRow& sub = row.subMoves[j];
      if (fits) {
        sub.boards[b] = poses[j];
        sub.boardSteps[b] = sub.stepTimeMs;
      } else if (j == 0) {
        // The later sub-moves keep the step of 0 set above, so the row is given only once.
        sub.boards[b] = row.boards[b];
        sub.boardSteps[b] = row.stepTimeMs;
      }
    }
  }
}

}  // namespace

void EaseBoardPoses(std::vector<PlayRow>& rows, const std::vector<Ease>& eases) {
  Pose start = WirePose(DataFileStartPose());
  Pose board1 = start;
  std::vector<Pose> from;
  for (size_t i = 0; i < rows.size(); ++i) {
    PlayRow& row = rows[i];
    from.resize(std::max(from.size(), row.boards.size()), start);
    const Ease ease = i < eases.size() ? eases[i] : Ease::Linear;
    const Pose board1To = WirePose(row.pose);
    if (ease != Ease::Linear && !row.boards.empty()) {
      if (row.subMoves.size() <= 1 && board1To == board1) {
        // Board 1 stands still: the grid of the first board that moves.
        for (size_t b = 0; b < row.boards.size(); ++b) {
          const std::vector<int> grid = OwnGrid(from[b], row, WirePose(row.boards[b]), ease);
          if (grid.empty()) continue;
          row.subMoves.clear();
          for (int step : grid) row.subMoves.push_back({step, row.pose, {}, {}, {}});
          break;
        }
      }
      if (!row.subMoves.empty()) EaseRowBoards(row, from, ease);
    }
    // Carried on for rows without an ease too, since the next eased row starts from here.
    board1 = board1To;
    for (size_t b = 0; b < row.boards.size(); ++b) from[b] = WirePose(row.boards[b]);
  }
}
