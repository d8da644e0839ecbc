/*
 * Turns raw axis values into channel positions and keeps each axis's mapping as one
 * comma-separated line in the ini file. Reading and writing share the key from GamepadAxisKey and
 * the field order channel, low, high, invert, dead zone.
 */
#include "record/GamepadMapping.h"

#include "config/IniFile.h"
#include "res/StringsRecord.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

const char* GamepadAxisKey(int axis) {
  static const char* const kKeys[kGamepadAxes] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  return axis >= 0 && axis < kGamepadAxes ? kKeys[axis] : "";
}

bool IsTriggerAxis(int axis) { return axis >= 4; }

int AxisPosition(const AxisMapping& m, int axis, int value) {
  // Held below kAxisMax so that the divisions below have a divisor of at least 1.
  const int dz = std::clamp(m.deadZone, 0, kAxisMax - 1);
  // Brings -32768 to -32767, so both ends of a stick lie equally far from the centre.
  const double v = std::clamp(value, -kAxisMax, kAxisMax);
  // f: 0 at one end, 1 at the other.
  double f;
  if (IsTriggerAxis(axis)) {
    f = v <= dz ? 0.0 : (v - dz) / (kAxisMax - dz);
  } else {
    // Travel is counted from the edge of the dead zone, so the position does not jump there. With
    // dead zone 4000 and ends 0 and 250, a value of 10000 gives 6000 / 28767 = 0.209, f = 0.604
    // and position 151.
    const double out = std::abs(v) <= dz ? 0.0 : (std::abs(v) - dz) / (kAxisMax - dz);
    f = 0.5 + (v < 0 ? -out : out) / 2;
  }
  if (m.invert) f = 1.0 - f;
  // `high` may be smaller than `low`: the difference is then negative and the position falls as f
  // rises.
  return int(std::lround(m.low + f * (m.high - m.low)));
}

GamepadMappings ReadGamepadMappings(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot s = ini.Read();
  const QString section = Str::Name(Str::kGamepadSection);
  GamepadMappings out{};
  for (int a = 0; a < kGamepadAxes; ++a) {
    const QStringList parts = s.GetString(section, QString::fromLatin1(GamepadAxisKey(a)), QString()).split(u',');
    // A missing key reads as the empty default, which splits into one part and so ends here too.
    if (parts.size() != 5) continue;
    int v[5];
    bool all = true;
    for (int i = 0; i < 5; ++i) {
      bool ok = false;
      v[i] = parts[i].trimmed().toInt(&ok);
      all = all && ok;
    }
    if (!all) continue;
    out[size_t(a)] = {std::clamp(v[0], 0, 16), std::clamp(v[1], 0, 250), std::clamp(v[2], 0, 250), v[3] != 0,
                      std::clamp(v[4], 0, kAxisMax - 1)};
  }
  return out;
}

QString WriteGamepadMappings(const QString& configPath, const GamepadMappings& mappings) {
  const QString section = Str::Name(Str::kGamepadSection);
  QList<IniEdit> edits;
  for (int a = 0; a < kGamepadAxes; ++a) {
    const AxisMapping& m = mappings[size_t(a)];
    edits.push_back({section, QString::fromLatin1(GamepadAxisKey(a)),
                     QStringLiteral("%1,%2,%3,%4,%5").arg(m.channel).arg(m.low).arg(m.high).arg(m.invert ? 1 : 0).arg(m.deadZone)});
  }
  CIniFile ini;
  ini.SetFileName(configPath);
  return ini.WriteStrings(edits) ? QString() : ini.LastWriteError();
}
