// The remote control's OSC messages, read and written with liblo:
//   /pelmora/play            start as "自动播放" pressed while stopped
//   /pelmora/stop            stop
//   /pelmora/line i          select line i (1-based)
//   /pelmora/home            归位: the home move
//   /pelmora/estop           急停: the board held where it is
//   /pelmora/status          answered with /pelmora/status i playing, i line,
//                            i rows, i mediaMs
// Anything else (another address, a bundle, wrong arguments, bytes that are
// no OSC message) reads as no command and is dropped.
#pragma once

#include "remote/RemoteTarget.h"

#include <QByteArray>

struct OscCommand {
  enum class Kind { None, Play, Stop, Line, Status, Home, EmergencyStop };
  Kind kind = Kind::None;
  int line = 0;  // for Line
};

// `line` takes one number: an int32, or a float or double with a whole value.
OscCommand DecodeOscCommand(const QByteArray& datagram);
QByteArray EncodeOscStatus(const RemoteStatus& status);
