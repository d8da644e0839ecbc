// The data files of every board in use: board 1's from the rows' channels
// 1..16 as always, board k's (2..8) from its channels 16(k-1)+1 .. 16k
// (MotionRecord::extra), each encoded on its own from 125 with the rows'
// eases, so that each board's file plays that board alone.
#pragma once

#include "sequence/BoardData.h"
#include "sequence/EasedRows.h"
#include "sequence/SequenceDb.h"

#include <map>
#include <vector>

// Board `board`'s pose in `r`: board 1 its positions; board k the 16 values
// of extra from 16(k-2), a value extra does not hold at 125.
Pose BoardPoseOf(const MotionRecord& r, int board);

struct BoardExport {
  int board = 1;
  CBoardDataEncoder encoder;  // finished
  int records = 0;            // records added (eased rows as their sub-moves)
};

// The finished encoders of board 1 and then of each of `otherBoards`
// (ascending, 2..8). `board1Limits` holds for board 1, otherLimits[k] (its
// channels' limits, index 0 its first channel) for board k. The boards are
// encoded at the same time, board 1 on the caller's thread, each other on one
// of its own; all are finished when it returns.
std::vector<BoardExport> EncodeBoards(const std::vector<MotionRecord>& rows, const std::vector<Ease>& eases,
                                      const std::vector<int>& otherBoards, const SpeedLimit::Limits& board1Limits,
                                      const std::map<int, SpeedLimit::Limits>& otherLimits = {});
