// The eased rows of boards 2..8 as playback sends them. A row's ease applies
// to every channel of the row, on every board. The boards of one row move on
// one grid of sub-moves, so that every board's message of a sub-move lands
// at the same moment: board 1's own sub-moves where board 1 moves in the
// row (its bytes stay those of its data file), else those of the first board
// that does (board 1 then gets the message of no change at each).
//
// At each sub-move a board is sent where its ease stands at the sub-move's
// end (the row's last sub-move: its pose), with the sub-move's step time. A
// board whose messages on that grid would not fit its line's budget
// (kBudgetBytesPer20Ms) is sent the row as it is, at its first sub-move with
// the row's step time, as a row without an ease.
#pragma once

#include "sequence/EasedRows.h"
#include "sequence/PlaybackEngine.h"

#include <vector>

// For every eased row of `rows` that has board poses (PlayRow::boards, each
// row's the poses at its end): each sub-move given its boards' poses and
// step times (PlayRow::boardSteps), sub-moves made where board 1 does not
// move. `rows` already carry board 1's sub-moves (AttachSubMoves).
void EaseBoardPoses(std::vector<PlayRow>& rows, const std::vector<Ease>& eases);
