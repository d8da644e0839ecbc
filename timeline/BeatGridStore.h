// The beat grid kept in the sequence file, in a table of its own beside
// "DataTable": "BeatGrid", one row of "每分钟拍数" (beats per minute) and
// "首拍" (the first beat, ms into the music). Readers of "DataTable" never
// look at it; a copy of the file (Save as) carries it along. The table is
// made when a grid is first saved; a file without it has no grid.
#pragma once

#include "timeline/BeatGrid.h"

#include <optional>

struct sqlite3;

// The grid of the file; none when the table is missing, empty, or holds
// anything but a tempo within the grid's bounds and a first beat within
// 0..kMaxFirstBeatMs (as integers or reals).
std::optional<BeatGrid> ReadBeatGrid(sqlite3* db);

// Replaces the grid of the file in one transaction (none: the table is
// emptied, where there is one). Values only ever reach the engine as bound
// parameters. Throws CEngineError, with the file as it was, when the engine
// fails.
void WriteBeatGrid(sqlite3* db, const std::optional<BeatGrid>& grid);
