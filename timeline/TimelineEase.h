// What the timeline shows of the rows' eases: each row's ease, and whether
// the line's budget could carry it (a row baked coarser says so, with its
// largest error). The rows are baked as the data file bakes them, from 125 on
// every channel (sequence/EasedExport.h). No widgets.
#pragma once

#include "sequence/EasedRows.h"
#include "timeline/TimelineBlocks.h"

#include <vector>

// Gives each row its ease (`eases` per row; missing ones Linear) and, when
// any row is eased, marks the rows baked coarser with their largest error.
void MarkEases(std::vector<TimelineRow>& rows, const std::vector<Ease>& eases);

// The rows as Bake() takes them.
std::vector<EasedRow> EasedRowsOf(const std::vector<TimelineRow>& rows);
