// Forward kinematics of the stick figure: a pose of the 16 channels turned
// into the place of every limb's joint and end, in the figure's units, seen
// from the front (x to the right, y up) and from the side (the figure's front
// to the right, y up). Plain arithmetic on preview/Skeleton.h's rules.
#pragma once

#include "link/RateCode.h"
#include "preview/Skeleton.h"

#include <QPointF>
#include <array>
#include <utility>
#include <vector>

// The lower and upper limit of each channel (index 0 is channel 1).
using ChannelRanges = std::array<std::pair<int, int>, 16>;
ChannelRanges DefaultRanges();  // 0..250 each

// A channel's angle at `position`: in a straight line from the angle at the
// lower limit to the angle at the upper one (the middle one for a range of a
// single value); a limb without a servo keeps its first angle.
double LimbAngle(const Limb& limb, double position, const std::pair<int, int>& range);

struct LimbPlace {
  QPointF frontFrom, frontTo;  // the joint and the end in the front view
  QPointF sideFrom, sideTo;    // the same in the side view
  std::array<double, 9> parentAxes{1, 0, 0, 0, 1, 0, 0, 0, 1};  // the parent's turn, row by row (x, y, z)
};
using Positions = std::array<double, 16>;  // positions, fractional while a move ramps
Positions ToPositions(const Pose& pose);

// One place per limb of `s`, in its order.
std::vector<LimbPlace> SolveFigure(const Skeleton& s, const Positions& pose, const ChannelRanges& ranges);
