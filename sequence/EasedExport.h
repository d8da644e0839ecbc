// The rows of the data file where rows are eased: each eased row's baked
// sub-moves (sequence/EasedRows.h) are records of their own, baked from 125
// on every channel as the file starts; a row without an ease is its one
// record as always, so a sequence without eases gives the very bytes it gave
// before eases existed.
#pragma once

#include "sequence/EasedRows.h"

#include <vector>

class CBoardDataEncoder;

// Adds the records of `rows` to the encoder (Finish is the caller's) and
// returns how many it added.
int AddEasedRows(CBoardDataEncoder& encoder, const std::vector<EasedRow>& rows);

// Where the board stands before the data file's first record.
Pose DataFileStartPose();

// Whether any of the rows carries an ease other than Linear.
bool AnyEased(const std::vector<EasedRow>& rows);
