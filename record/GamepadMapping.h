// Which channel each stick and trigger of a gamepad moves, and how: kept in
// config.ini in a section of its own, one key per axis (the game
// controller's names for them):
//
//   [手柄]
//   leftx=1,0,250,0,4000
//
// the channel (1..16; 0 for none), the position at one end of the axis and at
// the other, invert (0 or 1) and the dead zone (0..32767). A stick's one end
// is left or up, a trigger's one end released. A stick inside its dead zone
// counts as centred (halfway between the two positions), a trigger inside its
// dead zone as released. A key that is missing or does not read as five
// whole numbers leaves its axis unmapped; numbers out of their bounds are
// held within them. No widgets, no SDL.
#pragma once

#include <QString>
#include <array>

inline constexpr int kGamepadAxes = 6;  // left x, left y, right x, right y, left trigger, right trigger
inline constexpr int kAxisMax = 32767;

struct AxisMapping {
  int channel = 0;  // 1..16, 0 for none
  int low = 0;      // position at one end
  int high = 250;   // position at the other end
  bool invert = false;
  int deadZone = 4000;
  bool operator==(const AxisMapping& o) const {
    return channel == o.channel && low == o.low && high == o.high && invert == o.invert && deadZone == o.deadZone;
  }
};
using GamepadMappings = std::array<AxisMapping, kGamepadAxes>;

// The key of axis `axis` (0..5) in the section: leftx, lefty, rightx, righty,
// lefttrigger, righttrigger.
const char* GamepadAxisKey(int axis);
bool IsTriggerAxis(int axis);

// The position that axis `axis` at `value` (-32768..32767, a trigger 0..32767)
// gives under `m`, rounded to a step.
int AxisPosition(const AxisMapping& m, int axis, int value);

GamepadMappings ReadGamepadMappings(const QString& configPath);
// Writes the whole section; returns why the file was not written, empty when it was.
QString WriteGamepadMappings(const QString& configPath, const GamepadMappings& mappings);
