// One recording pass, without windows: the armed channels' inputs sampled
// every 20 ms on the music's clock (or the internal clock without music),
// and at stop the rows they become, merged into the sequence's rows.
//
// Sample i is the inputs at startMs + 20 i. The clock is read from a timer
// that fires about every 20 ms but can be late: a tick at `nowMs` samples
// every grid point up to nowMs not sampled yet, the points it missed on the
// straight line from the last sample to the inputs now, so that a late tick
// leaves no hole and no step in time. A clock that goes back (the music moved
// by hand) adds nothing until it passes the last sample again.
#pragma once

#include "link/RateCode.h"
#include "sequence/PassMerge.h"

#include <QtGlobal>
#include <vector>

// Armed channels by index, 0-based: 0..15 board 1, 16.. channels 17.. of boards 2..
using ArmedChannels = std::vector<int>;

class CRecordPass {
 public:
  CRecordPass(quint16 armedMask, qint64 startMs);  // channels of board 1 (bit k-1: channel k)
  CRecordPass(ArmedChannels armed, qint64 startMs);  // ascending, each once

  void Sample(qint64 nowMs, const Pose& inputs);
  // `inputs`: every channel's input, board 1 first (at least up to the highest armed).
  void Sample(qint64 nowMs, const std::vector<int>& inputs);
  int Count() const { return m_count; }
  quint16 Armed() const { return m_armed; }  // those of board 1
  const ArmedChannels& Channels() const { return m_path.channels; }
  bool IsArmed(int index) const;
  qint64 StartMs() const { return m_start; }
  // The samples as the reducer takes them (the board's pose comes from the rows).
  const SampledPath& Path() const { return m_path; }
  // The pass merged into `rows` (each with its ease) within `tolerance` position steps.
  PassMerge Merge(const std::vector<MotionRecord>& rows, int tolerance, const std::vector<Ease>& eases = {}) const;

 private:
  quint16 m_armed;
  qint64 m_start;
  int m_count = 0;
  SampledPath m_path;
};
