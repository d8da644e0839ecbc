// Playback's snapshot where rows are eased: each eased row carries the
// sub-moves the data file writes for it (sequence/EasedExport.h: Bake from
// 125 on every channel), so that the board is sent the same timed moves
// whether it plays the data file or is played to. Re-run on every new
// snapshot: an edited row is baked afresh.
#pragma once

#include "sequence/EasedRows.h"
#include "sequence/PlaybackEngine.h"

#include <vector>

class CSequenceDocument;

// `eases` per row (missing ones Linear); rows without an ease carry none.
// The rows' poses of boards 2..8 (PlayRow::boards), when attached before,
// are eased on the same sub-moves (sequence/EasedBoards.h).
void AttachSubMoves(std::vector<PlayRow>& rows, const std::vector<Ease>& eases);
// The open sequence's rows as playback sends them: each row's step time and
// pose, eased rows with their sub-moves.
std::vector<PlayRow> PlayRowsOf(CSequenceDocument& sequence);
