// Editing the figure by hand, as plain arithmetic on what the views show
// (points in the figure's units; view 0 the front, 1 the side): the limb a
// point picks, and the limb after its end or its joint is dragged:
//   - the end dragged: the limb's new length, the distance from its joint;
//   - the end turned (Shift): its angle range moved by the turn seen, so that
//     it points where it was dragged at the channel's position now;
//   - the joint dragged: its new place on its parent, in the parent's axes.
// Values are rounded to a tenth and held within the figure's limits.
#pragma once

#include "preview/FigurePose.h"
#include "preview/Skeleton.h"

#include <QPointF>

struct LimbPick {
  enum class Part { End, Joint };
  int limb = -1;  // -1: none within reach
  Part part = Part::End;
};

// The limb whose end (first) or joint, else whose line, is nearest `at` in
// `view`, within `reach`; a line picked counts as its end.
LimbPick PickLimb(const std::vector<LimbPlace>& places, int view, const QPointF& at, double reach);

Limb DragEnd(const Limb& limb, const LimbPlace& place, int view, const QPointF& to);
Limb TurnLimb(const Limb& limb, const LimbPlace& place, int view, const QPointF& to);
Limb DragJoint(const Limb& limb, const LimbPlace& place, int view, const QPointF& to);
// The limb `by` degrees further (its range moved) or `by` units longer, for keys.
Limb TurnBy(const Limb& limb, double by);
Limb LengthenBy(const Limb& limb, double by);
