// A group of rows on the timeline: the selected lines, moved earlier or
// later or stretched in time as one. The arithmetic only: what the rows'
// step times become. No widgets.
//
// Invariants of every plan:
//   - only step times change, and every step time written is on the 20 ms
//     grid and within 120..5000 (kMinStepTime..kMaxStepTime);
//   - a move writes one row, the row before the group's first line: its
//     block grows or shrinks by the distance moved, so that the group's rows
//     keep their step times and every row after the group moves with it;
//   - a stretch writes the group's rows only; the rows between two selected
//     lines that are not selected keep theirs;
//   - when a limit stops a change, the plan goes as far as the limit allows
//     and `why` says which limit it was.
#pragma once

#include "timeline/BeatGrid.h"
#include "timeline/TimelineBlocks.h"

#include <utility>
#include <vector>

struct GroupPlan {
  // Why the change stopped short of where it was asked to go (None: it did not).
  enum class Why { None, NoGroup, NoRowBefore, AtShortest, AtLongest };
  Why why = Why::None;
  std::vector<std::pair<int, int>> stepTimes;  // (line, step time) of each row that changes, in line order
  qint64 startMs = 0;  // where the group starts afterwards
  qint64 endMs = 0;    // where its last line ends afterwards
};

// `lines` sorted, each a line of `blocks`, none twice. The plans read the rows'
// stored step times (never a preview's), so a drag can plan from its preview.

// The group's first line starts at `toStartMs`: on the nearest beat of `grid`
// when one lies within `snapWithinMs` (no grid or a negative distance: no
// snapping), then on the nearest 20 ms.
GroupPlan PlanGroupMove(const CTimelineBlocks& blocks, const std::vector<int>& lines, double toStartMs,
                        const BeatGrid* grid, double snapWithinMs);

// Each line's step time times `factor`, to the nearest 20 ms, within
// 120..5000. With `grid`, the group's end then goes to the beat nearest to
// where the scaling put it (within `snapWithinMs`), the difference taken up
// by the group's rows from the last one back.
GroupPlan PlanGroupScale(const CTimelineBlocks& blocks, const std::vector<int>& lines, double factor,
                         const BeatGrid* grid, double snapWithinMs);

// The group's last line ends at `endMs` (on a beat as PlanGroupMove snaps,
// then on the nearest 20 ms): the group's rows scaled alike, the rounding
// taken up by the group's rows from the last one back.
GroupPlan PlanGroupEndAt(const CTimelineBlocks& blocks, const std::vector<int>& lines, double endMs,
                         const BeatGrid* grid, double snapWithinMs);

// The lines whose blocks the span between `fromMs` and `toMs` (either order)
// touches, in order.
std::vector<int> LinesCovered(const CTimelineBlocks& blocks, double fromMs, double toMs);
// Lines `a` to `b` (either order), in order.
std::vector<int> LinesBetween(int a, int b);
