// A recorded pass merged into the rows of a sequence, as one replacement of a
// run of rows (no widgets; the caller writes it as one step of the history).
//
// The rows lie end to end from 0, each held for (T div 20) x 20 ms as
// playback holds it; the pass's samples are on the same axis (the music's
// clock), from pass.startMs, every 20 ms. The rows replaced are those whose
// span meets the pass: from the row holding the pass's start to the row
// holding its end (to the end of the rows when the pass runs past them). Over
// that window every channel gets a path to follow, then the reducer
// (sequence/MotionReducer.h) turns all 16 paths into rows, one row met at a
// time, so that every boundary of the rows met stays where it was (a pose on
// the beat stays on the beat) and the rows after the window start when they
// did:
//   - an armed channel follows its samples while the pass runs, and holds its
//     last sample from the pass's end to the window's end; before the pass's
//     start (a start inside a row) it keeps its old path;
//   - every other channel follows the path the board took through the old
//     rows (sequence/BoardPath.h). At the end of each row met it stands at
//     that row's pose exactly; inside a row, where the armed channels need
//     breakpoints (within the tolerance), it gets the position the board had
//     reached there, so a channel the row held still keeps its value and a
//     moving one keeps its path;
//   - the step times of the rows that take one row's place add up to the
//     time it was held ((T div 20) x 20 ms); inside it the breakpoints are
//     chosen by trying every one (ReduceMotionFewest), so that the other
//     channels' moves, which arrive early, are cut where they arrive;
//   - every channel's error is measured, the other channels' too: where one
//     row holds a fast move of another channel and a slow one of an armed
//     channel, no breakpoints keep both within the tolerance, and the error
//     is reported;
//   - past the last row (a pass that runs on) the reducer cuts the tail
//     freely, every other channel holding the last row's pose;
//   - the board stands at the pose of the row before the window (125 on every
//     channel before the first row, as playback and the data file begin);
//   - channels 17.. of boards 2.. (MotionRecord::extra) are channels like the
//     others: armed ones follow their samples (SampledPath::channels 16..),
//     the others their old path, and every new row carries them all;
//   - an eased row's other channels follow the path the board takes through
//     its sub-moves (sequence/EasedRows.h). An eased row the armed channels
//     can follow with its ease (within the tolerance) stays whole and keeps
//     it; one they cannot is cut on that eased path, its other channels at
//     the new boundaries where the eased board stood. A piece of the curve
//     is not the whole curve again, so a piece takes the row's ease only
//     where that brings board 1's channels (the armed ones too) nearer
//     their paths than a plain timed move; otherwise it is Linear.
// Rows before and after the window are untouched. Each new row's "总时间" is
// its media time: the moment it is sent on that axis.
#pragma once

#include "sequence/EasedRows.h"
#include "sequence/MotionReducer.h"
#include "sequence/SequenceDb.h"

#include <vector>

struct PassMerge {
  int first = 0;                    // the first row replaced
  int count = 0;                    // how many rows are replaced
  std::vector<MotionRecord> rows;   // what takes their place
  std::vector<Ease> eases;          // each new row's ease
  double largestError = 0;          // against the samples and the old paths
};

// `pass` names the armed channels and their samples; its `before` is not used
// (the board's pose comes from the rows). A pass of fewer than two samples
// changes nothing (count 0, no rows).
// `eases`: each row's ease (missing ones Linear).
PassMerge MergePass(const std::vector<MotionRecord>& rows, const SampledPath& pass, const ReduceLimits& limits = {},
                    const std::vector<Ease>& eases = {});
