#include "config/ChannelConfig.h"

#include <QFile>
#include <cstdio>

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

// The file is built under a name of its own and renamed into place once
// whole, so that a first start cut short never leaves a config.ini holding
// only some channels (which every later start would take as it stands).
bool WriteDefaultConfig(const QString& path) {
  const QString building = path + QStringLiteral(".building");
  CIniFile ini;  // holds no lines, so the file is built from nothing
  ini.SetFileName(building);
  bool ok = false;
  for (int k = 1; k <= kChannelCount; ++k)
    ok = WriteChannelConfig(ini, ChannelSection(k), DefaultChannelConfig(k));
  if (ok && std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) == 0)
    return true;
  QFile::remove(building);
  return false;
}
