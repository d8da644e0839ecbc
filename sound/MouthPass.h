// The mouth's curve as a recorded pass of one channel: its samples every
// 20 ms on the music's clock, from media time 0 on (a curve that leads the
// sound's first moment loses the frames before 0: the board cannot move
// before the music starts).
//
// The pass goes to rows through the program's one reducer of recorded motion
// and its pass merge (sequence/MotionReducer.h, sequence/PassMerge.h: other
// channels keep their path): PathOf gives it as a pass of one armed channel.
#pragma once

#include "sequence/MotionReducer.h"
#include "sequence/SequenceDb.h"
#include "timeline/ChannelPath.h"
#include "sound/VoiceMouth.h"

#include <QtGlobal>
#include <vector>

struct MouthPass {
  int channel = 0;         // 0-based: 0..15 board 1, 16.. channels 17.. of boards 2..
  qint64 startMs = 0;      // media time of samples[0], 0 or later
  std::vector<double> samples;
};

MouthPass PassOf(const VoiceMouth::Curve& curve, int channel);

// The pass as the reducer's sampled path of one channel; the board stands at
// the first sample at its start.
SampledPath PathOf(const MouthPass& pass);

// The path the pass's channel would take through `rows` once the pass is
// merged into them (MergePass), in the board model the channel lanes draw
// (timeline/ChannelPath.h, the board at 125 before the first row): what the
// timeline shows before the pass is applied. `rows` are not changed. Empty
// when the pass changes nothing.
std::vector<PathSegment> ProposedPath(const std::vector<MotionRecord>& rows, const MouthPass& pass,
                                      const std::vector<Ease>& eases = {});
