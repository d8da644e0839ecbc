// The stick figure the preview draws: config.ini "[骨架]", one line per limb.
//
//   [骨架]
//   通道3=通道2,侧,0,-30,28,-90,90
//   躯干=身体,前,0,0,40,180
//
// The key names the limb: "通道k" (k 1..16) is the limb channel k moves;
// any other name is a limb without a servo (the trunk, a head). The value is
// parent, plane, x, y, length, angle at the lower limit, angle at the upper
// limit (the second angle may be left out: a fixed limb, or a channel whose
// angle does not change):
//   - parent: "身体" (the figure's root, at the middle of the hips) or the
//     key of another limb;
//   - plane: "前" (the limb turns in the front view, about the front-to-back
//     axis) or "侧" (in the side view, about the left-to-right axis);
//   - x, y: where the limb's joint sits on its parent, in the parent's own
//     axes: for "身体" x to the front view's right and y up; for a limb its
//     joint is (0, 0) and its end (0, -length), so a limb hanging from
//     another's end sits at (0, -length of the parent);
//   - length and the angles in the figure's units and in degrees: at angle 0
//     a limb carries on its parent's direction (straight down from
//     "身体"); a positive angle turns it toward the front view's right in
//     the front plane, toward the front in the side plane. A channel's angle
//     goes in a straight line from the first angle at its lower limit to the
//     second at its upper limit.
// Lines are checked on their own: a line that names no channel there is
// (通道0, 通道17), a parent that is not there or loops back to the limb, or
// a value out of range is named once and left out with every limb hanging
// from it; the rest is drawn. Without the section the default figure (a
// 16-servo humanoid) is drawn.
#pragma once

#include "config/IniFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

enum class LimbPlane { Front, Side };

struct Limb {
  QString name;        // the key: "通道k" or a limb without a servo
  int channel = 0;     // 1..16, 0 without a servo
  QString parent;      // "身体" or another limb's name
  LimbPlane plane = LimbPlane::Side;
  double x = 0, y = 0;  // the joint's place on the parent
  double length = 0;
  double angleLow = 0, angleHigh = 0;  // degrees at the channel's lower and upper limit
  bool operator==(const Limb& o) const {
    return name == o.name && channel == o.channel && parent == o.parent && plane == o.plane && x == o.x && y == o.y &&
           length == o.length && angleLow == o.angleLow && angleHigh == o.angleHigh;
  }
};

// Limbs in an order where every parent comes before its children.
struct Skeleton {
  std::vector<Limb> limbs;
  int IndexOf(const QString& name) const;
  int IndexOfChannel(int channel) const;  // -1 when no limb moves with it
};

inline constexpr double kMaxPlace = 1000;   // |x|, |y|, length at most this
inline constexpr double kMaxAngle = 360;    // |angle| at most this

// "骨架", "身体", "前", "侧".
QString SkeletonSection();
QString RootName();

// Two legs of five (hip roll, hip pitch, knee, ankle pitch, ankle roll:
// channels 1..5 the right leg, 6..10 the left) and two arms of three
// (shoulder pitch, shoulder roll, elbow: 11..13 the right arm, 14..16 the
// left), a trunk and a head. The left side is the right one reflected: its
// side-plane angles are reversed, as a mirror twin's positions are (a
// mirrored pose draws the mirror image).
Skeleton DefaultSkeleton();

struct SkeletonRead {
  Skeleton skeleton;
  QStringList problems;  // one text per line left out, in the file's order
  bool fromFile = false;  // the section was there
};
// The figure from one load of config.ini (the default one without the section).
SkeletonRead ReadSkeleton(const CIniSnapshot& ini);
// The same from the lines of the section (key, value), in the file's order.
SkeletonRead ParseSkeleton(const QList<QPair<QString, QString>>& lines);

// One limb's line, as ReadSkeleton reads it back.
QString LimbValue(const Limb& limb);
// The edits that write the whole figure to the section (one line per limb).
QList<IniEdit> SkeletonEdits(const Skeleton& s);
// Those lines written to config.ini at `path` in one replacement of the file
// (other lines of the section, and every other byte, as they were). Empty
// when written, else why not.
QString WriteSkeleton(const QString& path, const Skeleton& s);
