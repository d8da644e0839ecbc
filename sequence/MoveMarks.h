// Moves the board cannot make. Each row is a move from the row before it (the
// first row from 125 on every channel, as the board's data file encodes it);
// a channel whose rate over the row's step time is above 400 gets no rate
// code, and the board then does not keep the step's time. Positions count as
// the board gets them (WirePosition), so the marks match the data file.
// Computed from two rows alone, so a view can work out any row's marks when it
// shows it.
#pragma once

#include "link/RateCode.h"

#include <QtGlobal>
#include <array>

struct MoveMarks {
  quint16 changed = 0;         // bit k-1: channel k differs from the row before
  quint16 tooFast = 0;         // bit k-1: channel k's rate is above 400
  std::array<int, 16> rates{};  // each changed channel's rate (RateOf), 0 when unchanged
  int shortestStepTime = 0;    // when any is too fast: the shortest step time (ms) keeping all within 400
  // Values the board does not get as they are (a file from another tool, a
  // channel whose limits reach beyond 0..250, a paste): bit k-1 for channel
  // k's position outside 0..250 (it gets WirePosition), and a step time
  // outside 0..5000 ms (it gets WireDuration).
  quint16 outOfRange = 0;
  bool stepTimeOutOfRange = false;
};

inline constexpr int kMaxCodedRate = 400;
inline constexpr int kFirstRowFrom = 125;

// `previous` is the row before's pose, or nullptr for the first row.
MoveMarks MarksOf(const Pose* previous, int stepTime, const Pose& pose);

// The shortest step time in ms at which moving `diff` positions has a rate of
// at most 400 (0 when diff is 0).
int ShortestStepTime(int diff);
