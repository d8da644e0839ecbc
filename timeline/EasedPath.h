// The channel lanes' path where rows are eased: an eased row is drawn as the
// board really moves it, the path of its baked sub-moves (sequence/EasedRows.h)
// on the one board model (sequence/BoardPath.h), not the plain ramp. The rows
// are baked as the data file and playback bake them. No widgets.
//
// Invariants:
//   - one segment per row, spanning the row's block (as ChannelPath's);
//   - a row baked into several sub-moves keeps them in `sub`, in order,
//     end to end over its block; its `from` is the first's, its `target` and
//     `endAt` the last's, and it is marked too fast when any of them is;
//   - sampled every 20 ms, the segments give BoardPath::Trace of the baked
//     rows sample for sample.
#pragma once

#include "sequence/EasedRows.h"
#include "timeline/ChannelPath.h"
#include "timeline/TimelineBlocks.h"

#include <vector>

// The rows (their step times and poses, a drag's preview among them) with
// the blocks' eases, baked from `before`; nothing (no rows) when no block is eased.
BakeResult BakeBlocks(const Pose& before, const std::vector<BoardPath::Row>& rows, const CTimelineBlocks& blocks);

// The segments of channel `index`, one per row of `rows`, from their bake
// (BakeBlocks: without baked rows, the rows' own ChannelPath).
std::vector<PathSegment> BakedChannelPath(const Pose& before, const std::vector<BoardPath::Row>& rows,
                                          const BakeResult& baked, int index);
