/*
 * Walks the limbs once in list order, giving each a frame (joint place and turn) built on its
 * parent's, then projects joint and end into the two views. LimbAngle supplies the joint's angle
 * from the channel position, and JointTurn makes a rotation of it. A child finds its parent's
 * frame only if the parent stands earlier in the list.
 */
#include "preview/FigurePose.h"

#include <cmath>

namespace {

struct Vec {
  double x = 0, y = 0, z = 0;
};

// A rotation as its three columns' rows.
struct Turn {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec Apply(const Vec& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Turn Then(const Turn& o) const {  // this, then o in this one's axes
    Turn r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
  }
};

// Front plane: about z, positive turning "down" toward +x. Side plane:
// about x, positive turning "down" toward +z (the figure's front).
Turn JointTurn(LimbPlane plane, double degrees) {
  // At 90 degrees a limb hanging as (0, -10, 0) ends at (10, 0, 0) in the front plane and at (0,
  // 0, 10) in the side plane.
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  Turn t;
  if (plane == LimbPlane::Front) {
    t.m[0][0] = c; t.m[0][1] = -s;
    t.m[1][0] = s; t.m[1][1] = c;
  } else {
    t.m[1][1] = c; t.m[1][2] = s;
    t.m[2][1] = -s; t.m[2][2] = c;
  }
  return t;
}

Vec Add(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

struct Frame {
  Vec origin;
  Turn turn;
};

}  // namespace

ChannelRanges DefaultRanges() {
  ChannelRanges r;
  r.fill({0, 250});
  return r;
}

Positions ToPositions(const Pose& pose) {
  Positions p{};
  for (size_t i = 0; i < p.size(); ++i) p[i] = pose[i];
  return p;
}

double LimbAngle(const Limb& limb, double position, const std::pair<int, int>& range) {
  if (limb.channel <= 0) return limb.angleLow;
  const double span = range.second - range.first;
  // With the range 0 to 250 and angles -45 to 45, position 50 gives t = 0.2 and -27 degrees. A
  // position outside the range goes on along the same line; it is not held at the end angles.
  const double t = span == 0 ? 0.5 : (position - range.first) / span;
  return limb.angleLow + t * (limb.angleHigh - limb.angleLow);
}

std::vector<LimbPlace> SolveFigure(const Skeleton& s, const Positions& pose, const ChannelRanges& ranges) {
  std::vector<Frame> frames(s.limbs.size());
  std::vector<LimbPlace> out(s.limbs.size());
  const Frame root;
  for (size_t i = 0; i < s.limbs.size(); ++i) {
    const Limb& l = s.limbs[i];
    const int p = s.IndexOf(l.parent);
    // A parent that is not found, or does not come before this limb, leaves it on the root's
    // frame, unturned at the origin.
    const Frame& parent = p >= 0 && size_t(p) < i ? frames[size_t(p)] : root;
    const double position = l.channel > 0 ? pose[size_t(l.channel - 1)] : 0;
    const double angle = LimbAngle(l, position, l.channel > 0 ? ranges[size_t(l.channel - 1)] : std::pair{0, 0});
    Frame f;
    // The offset is measured from the parent's joint, not its end, and turns with the parent.
    f.origin = Add(parent.origin, parent.turn.Apply({l.x, l.y, 0}));
    f.turn = parent.turn.Then(JointTurn(l.plane, angle));
    frames[i] = f;
    // At angle 0 a limb hangs straight down its own y axis.
    const Vec end = Add(f.origin, f.turn.Apply({0, -l.length, 0}));
    out[i] = {QPointF(f.origin.x, f.origin.y), QPointF(end.x, end.y), QPointF(f.origin.z, f.origin.y),
              QPointF(end.z, end.y), {}};
    // The parent's turn is kept without the limb's own, because the limb's x, y and angle are all
    // given in those axes.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) out[i].parentAxes[size_t(3 * r + c)] = parent.turn.m[r][c];
  }
  return out;
}
