// The remote control's OSC messages, read and written with liblo:
//   /pelmora/play            start as "自动播放" pressed while stopped
//   /pelmora/stop            stop
//   /pelmora/line i          select line i (1-based)
//   /pelmora/home            归位: the home move
//   /pelmora/estop           急停: the board held where it is
//   /pelmora/status          answered with /pelmora/status i playing, i line,
//                            i rows, i mediaMs; while following a sync
//                            master also s following, i lastPacketAgeMs,
//                            f offsetMs, s state ("slewing" or "in step"),
//                            i taken, i dropped
//   /pelmora/show/stop s     a running show's stop: now, graceful, afterloop
//   /pelmora/show/status     the show's status (remote/ShowRoutes.h)
//   any other address, no arguments: an Address, a show's trigger (dropped
//                            where no show runs)
// Anything else (a bundle, wrong arguments, bytes that are no OSC message)
// reads as no command and is dropped.
#pragma once

#include "remote/RemoteTarget.h"

#include <QByteArray>
#include <QString>

struct OscCommand {
  // ShowStop, ShowStatus and Address: a running show's (remote/ShowRoutes.h).
  enum class Kind { None, Play, Stop, Line, Status, Home, EmergencyStop, ShowStop, ShowStatus, Address };
  Kind kind = Kind::None;
  int line = 0;  // for Line
  QString text;  // ShowStop's how; Address's address (a message with no arguments elsewhere)
};

// `line` takes one number: an int32, or a float or double with a whole value.
OscCommand DecodeOscCommand(const QByteArray& datagram);
QByteArray EncodeOscStatus(const RemoteStatus& status);
