// From a path sampled every 20 ms to rows of the sequence: the one reducer of
// recorded motion (a recording pass, and anything else that draws a path and
// wants it as rows).
//
// The samples of every reduced channel are cut at shared breakpoints, so
// that one row moves them all, and the vertical error (sample against board,
// across all channels at once) decides where: each row, from the end of the
// one before, runs to the farthest sample within the tolerance. (A
// Ramer-Douglas-Peucker split at the worst sample leaves pieces too short to
// cut again when the shortest row is 6 samples long, with their breakpoints
// beside the turns they need; the forward search puts them on the turns.)
// Invariants of the result:
//   - breakpoints fall on samples, so every step time is a multiple of 20 ms;
//   - every step time is within the limits (120..5000 ms), except that a pass
//     shorter than the shortest row becomes one row of the shortest time;
//   - each row's pose is the samples' value at the row's end (rounded to a
//     step), which is where the board stands at the row's end
//     (sequence/BoardPath.h);
//   - the largest error is measured, sample by sample, between the samples
//     and the board of that model playing the rows from `before`. Where no
//     row of 120 ms or more stays within the tolerance (a move faster than
//     the board's rate classes follow), the row with the least error is
//     taken, and its error is reported, never hidden. Sample 0 is not
//     measured: the board is at `before` then, whatever the input was.
// Channels that are not reduced hold their `before` value in every row.
#pragma once

#include "link/RateCode.h"

#include <QtGlobal>
#include <vector>

struct SampledPath {
  qint64 startMs = 0;                     // media time of sample 0
  std::vector<int> channels;              // channel indexes sampled, each once: 0..15, then 16.. for
                                          // channels 17.. of boards 2.. (at most 16 + extraBefore.size())
  std::vector<std::vector<double>> samples;  // samples[k][i]: channels[k] at startMs + 20 i
  Pose before{};                          // where the board stands at sample 0
  std::vector<int> extraBefore;           // and channels 17, 18, ... (empty: board 1 alone)
  int Count() const { return samples.empty() ? 0 : int(samples.front().size()); }
};

struct ReduceLimits {
  int tolerance = 2;  // position steps
  int minStepTime = 120;
  int maxStepTime = 5000;
};

struct ReducedRow {
  int stepTime = 0;   // ms, on the 20 ms grid
  qint64 startMs = 0;  // media time when the row is sent
  Pose pose{};
  std::vector<int> extra;  // channels 17, 18, ... (as many as SampledPath::extraBefore)
};

struct Reduction {
  std::vector<ReducedRow> rows;
  double largestError = 0;  // position steps
};

// Fewer than two samples give no rows.
Reduction ReduceMotion(const SampledPath& path, const ReduceLimits& limits = {});

// The same rows' invariants, the breakpoints chosen by trying every one: the
// least sum of the rows' errors above the tolerance, then the fewest rows. For a short path (3 s at most; a longer one, or one too short to cut,
// goes to ReduceMotion): a row of a sequence cut where a pass needs it, whose
// other channels' moves (fast ones arriving early) a forward search would cut
// beside the moment they arrive.
Reduction ReduceMotionFewest(const SampledPath& path, const ReduceLimits& limits = {});
