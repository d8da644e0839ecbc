#include "config/ChannelConfig.h"

#include "config/IniFile.h"
#include "res/Strings.h"

QString ChannelSection(int k) { return Str::T(Str::kChannelSection).arg(k); }

ChannelConfig DefaultChannelConfig(int k) {
  ChannelConfig c;
  c.name = ChannelSection(k);
  c.maxLimit = 250;
  c.minLimit = 0;
  c.centre = 125;
  return c;
}

ChannelConfig ReadChannelConfig(CIniFile& ini, const QString& section) {
  ChannelConfig c;
  c.name = ini.GetString(section, Str::T(Str::kKeyName), QString());
  c.maxLimit = ini.GetInt(section, Str::T(Str::kKeyMaxLimit), 0);
  c.minLimit = ini.GetInt(section, Str::T(Str::kKeyMinLimit), 0);
  c.centre = ini.GetInt(section, Str::T(Str::kKeyCentre), 0);
  return c;
}

bool WriteChannelConfig(CIniFile& ini, const QString& section, const ChannelConfig& c) {
  ini.WriteString(section, Str::T(Str::kKeyName), c.name);
  ini.WriteInt(section, Str::T(Str::kKeyMaxLimit), c.maxLimit);
  ini.WriteInt(section, Str::T(Str::kKeyMinLimit), c.minLimit);
  ini.WriteInt(section, Str::T(Str::kKeyCentre), c.centre);
  return ini.LastWriteError().isEmpty();
}

bool WriteDefaultConfig(const QString& path) {
  CIniFile ini;  // holds no lines, so the file is built from nothing
  ini.SetFileName(path);
  bool ok = false;
  for (int k = 1; k <= kChannelCount; ++k)
    ok = WriteChannelConfig(ini, ChannelSection(k), DefaultChannelConfig(k));
  return ok;
}
