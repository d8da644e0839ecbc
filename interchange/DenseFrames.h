// Dense frames to rows: the source's frames, in our channels' positions, are
// resampled every 20 ms (straight lines between frames) and cut into rows of
// 120..5000 ms by the one reducer (sequence/MotionReducer.h). The board is
// taken to stand at the first frame's positions when the sequence starts.
#pragma once

#include "interchange/Interchange.h"

#include <vector>

struct DenseFrames {
  double frameMs = 0;                         // time between frames
  std::vector<int> channels;                  // our channel indexes carried (CarriedChannel), each once
  std::vector<std::vector<double>> values;    // values[k][frame]: channels[k], in positions
  int Count() const { return values.empty() ? 0 : int(values.front().size()); }
};

// The position of `v` of a source range lo..hi on a channel's limits.
double MapToLimits(double v, double lo, double hi, const ChannelConfig& c);
// And back: the channel's position `p` on a range lo..hi (not rounded).
double MapFromLimits(double p, const ChannelConfig& c, double lo, double hi);

// Fills `into`'s rows (step times, poses, channels 17.. when any of them is
// carried, running total time) and largest error; channels not carried stand
// at their centres. Fewer than two frames: one row of the shortest time to
// the first frame.
void ReduceFramesInto(const DenseFrames& frames, const ImportOptions& o, Imported& into);
