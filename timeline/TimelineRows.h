// The rows of the open sequence as the timeline shows them, read from the
// row set: step time, stored media time ("总时间", which ReadRecord leaves
// out) and whether the row holds a move the board cannot make.
#pragma once

#include "safety/SpeedLimit.h"
#include "timeline/TimelineBlocks.h"

#include <vector>

class CSequenceRecordset;

// Every row, in row order (none when no row set is open). The row set's
// current row is where it was before; reading happens between commands, so
// no add or edit is pending.
std::vector<TimelineRow> ReadTimelineRows(CSequenceRecordset& rows);

// Marks each row the limits make late (limitLateMs, limitChannel), played in
// order from 125 on every channel as the marks take it; with no limit, no row
// changes.
void MarkLimitedRows(std::vector<TimelineRow>& rows, const SpeedLimit::Limits& limits);
