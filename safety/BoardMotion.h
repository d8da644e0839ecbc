// Where each channel of one board stands at a given instant, from the
// messages it was sent and when each reached it, on the one board model
// (sequence/BoardPath.h): a timed move's item starts a ramp from where the
// channel stands then, at its rate code's class speed (at the target at once
// without a code); a direct position message puts it at its position at once;
// a channel a message leaves out goes on with its ramp.
//
// The emergency stop holds every channel there: one timed move of duration 0
// whose items carry no rate code, each channel at the position it has got to.
// Fed from the one writer of a board's line, under its lock, so the ramps
// follow the messages in the order they went out.
#pragma once

#include "link/RateCode.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>

class CBoardRamps {
 public:
  // Every channel standing at 125, as the last-sent table starts.
  CBoardRamps();
  // Every channel standing at `pose` from `atMs` on (start-up, a board that restarted).
  void Reset(const Pose& pose, qint64 atMs = 0);
  // One whole message whose last byte reached the board at `atMs` (the
  // board acts on it then). Anything but a well-formed direct position or
  // timed move message changes nothing.
  void Note(const QByteArray& message, qint64 atMs);
  // Where channel index `index` (0..15) stands at `atMs`, no earlier than the
  // last message noted.
  double PositionAt(int index, qint64 atMs) const;
  // Every channel's place at `atMs`, rounded to whole positions within 0..250.
  Pose PoseAt(qint64 atMs) const;

 private:
  struct Ramp {
    double from = 125;  // where the channel stood when the ramp began
    int target = 125;
    int rateClass = 0;  // BoardPath::kNoRateClass: at the target at once
    qint64 startMs = 0;
  };
  void Start(int index, int target, int rateClass, qint64 atMs);
  std::array<Ramp, 16> m_ramps{};
};

// The hold message: 2, 0, then for channel index 0..15 the index and its
// position in `where` (as a message carries it, within 0..250), 255. 35 bytes,
// no 254 or 255 before the end.
QByteArray BuildHoldMessage(const Pose& where);
