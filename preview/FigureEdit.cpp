/*
 * Turns a mouse point into a changed copy of a limb, using the places solved for the current pose.
 * PickLimb finds the limb, then the drag functions measure from its joint in the chosen view and
 * return a new Limb, leaving the one passed in as it was. The places must come from the same
 * skeleton and pose as the limb, since the parent's axes in them turn a movement on screen into
 * the limb's own values.
 */
#include "preview/FigureEdit.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF From(const LimbPlace& p, int view) { return view == 0 ? p.frontFrom : p.sideFrom; }
QPointF To(const LimbPlace& p, int view) { return view == 0 ? p.frontTo : p.sideTo; }

double Distance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The foot of the perpendicular is kept on the segment: from (13, 4) to the segment (0, 0)-(10,
// 0), t is 1.3, held to 1, and the distance is 5. A segment of no length is measured as its point
// a.
double ToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double len2 = d.x() * d.x() + d.y() * d.y();
  const double t = len2 == 0 ? 0 : std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2, 0.0, 1.0);
  return Distance(p, a + t * d);
}

double Tenth(double v) { return std::round(v * 10) / 10; }

double Held(double v, double limit) { return std::clamp(Tenth(v), -limit, limit); }

// The axis a joint of `plane` turns about, seen from the view: +1 when it
// turns counter-clockwise there for a positive angle, -1 clockwise, 0 edge on.
int TurnSense(const LimbPlace& p, LimbPlane plane, int view) {
  // Front joints turn about +z, side joints about -x (each counter-clockwise
  // in its own view when the parent is upright); the views look along -z and +x.
  const std::array<double, 3> axis = plane == LimbPlane::Front ? std::array<double, 3>{0, 0, 1}
                                                               : std::array<double, 3>{-1, 0, 0};
  const std::array<double, 3> toViewer = view == 0 ? std::array<double, 3>{0, 0, 1} : std::array<double, 3>{-1, 0, 0};
  double dot = 0;
  for (int r = 0; r < 3; ++r) {
    double w = 0;
    for (int c = 0; c < 3; ++c) w += p.parentAxes[size_t(3 * r + c)] * axis[size_t(c)];
    dot += w * toViewer[size_t(r)];
  }
  // The dot product is the cosine between the axis and the line of sight. Below 0.3, some 73
  // degrees or more away, the turn is seen too nearly edge on to be read from the view.
  return dot > 0.3 ? 1 : dot < -0.3 ? -1 : 0;
}

}  // namespace

LimbPick PickLimb(const std::vector<LimbPlace>& places, int view, const QPointF& at, double reach) {
  LimbPick best;
  double bestD = reach;
  // A later pass runs only when the earlier ones found nothing, so an end within reach wins over a
  // nearer joint.
  for (int pass = 0; pass < 3 && best.limb < 0; ++pass)
    for (size_t i = 0; i < places.size(); ++i) {
      const LimbPlace& p = places[i];
      const double d = pass == 0   ? Distance(at, To(p, view))
                       : pass == 1 ? Distance(at, From(p, view))
                                   : ToSegment(at, From(p, view), To(p, view));
      // Equal distances go to the later limb, and a point exactly at reach still counts.
      if (d <= bestD) {
        bestD = d;
        best.limb = int(i);
        best.part = pass == 1 ? LimbPick::Part::Joint : LimbPick::Part::End;
      }
    }
  return best;
}

Limb DragEnd(const Limb& limb, const LimbPlace& place, int view, const QPointF& to) {
  Limb out = limb;
  out.length = std::clamp(Tenth(Distance(From(place, view), to)), 0.0, kMaxPlace);
  return out;
}

Limb TurnLimb(const Limb& limb, const LimbPlace& place, int view, const QPointF& to) {
  const int sense = TurnSense(place, limb.plane, view);
  const QPointF d = To(place, view) - From(place, view), t = to - From(place, view);
  if (sense == 0 || std::hypot(d.x(), d.y()) < 1e-9 || std::hypot(t.x(), t.y()) < 1e-9) return limb;
  // The signed angle from the limb's direction to the dragged one, counter-clockwise positive:
  // from (0, -10) to (10, 0) the cross product is 100 and the dot product 0, so 90 degrees.
  const double seen = std::atan2(d.x() * t.y() - d.y() * t.x(), d.x() * t.x() + d.y() * t.y()) * 180 / M_PI;
  return TurnBy(limb, sense * seen);
}

// Both ends shift alike, which turns the limb equally at any channel position, but each is held on
// its own, so a range pushed against the limit narrows.
Limb TurnBy(const Limb& limb, double by) {
  Limb out = limb;
  out.angleLow = Held(limb.angleLow + by, kMaxAngle);
  out.angleHigh = Held(limb.angleHigh + by, kMaxAngle);
  return out;
}

Limb LengthenBy(const Limb& limb, double by) {
  Limb out = limb;
  out.length = std::clamp(Tenth(limb.length + by), 0.0, kMaxPlace);
  return out;
}

Limb DragJoint(const Limb& limb, const LimbPlace& place, int view, const QPointF& to) {
  const QPointF d = to - From(place, view);
  // The side view's horizontal is the figure's z, so a drag there has no x part.
  const std::array<double, 3> world = view == 0 ? std::array<double, 3>{d.x(), d.y(), 0}
                                                : std::array<double, 3>{0, d.y(), d.x()};
  // Into the parent's axes: the turn's transpose.
  double local[3] = {};
  // With the parent turned 90 degrees in the front plane, a drag of 5 to the right becomes -5
  // along the parent's y. The z part is dropped, as a joint's place has only x and y.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) local[c] += place.parentAxes[size_t(3 * r + c)] * world[size_t(r)];
  Limb out = limb;
  out.x = Held(limb.x + local[0], kMaxPlace);
  out.y = Held(limb.y + local[1], kMaxPlace);
  return out;
}
