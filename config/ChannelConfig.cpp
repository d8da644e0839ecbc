#include "config/ChannelConfig.h"

#include <QFile>
#include <cstdio>

#include "config/ConfigProblem.h"
#include "config/IniFile.h"
#include "res/Strings.h"

QString ChannelSection(int k) { return Str::Name(Str::kChannelSection).arg(k); }

ChannelConfig DefaultChannelConfig(int k) {
  ChannelConfig c;
  c.name = ChannelSection(k);
  c.maxLimit = 250;
  c.minLimit = 0;
  c.centre = 125;
  return c;
}

ChannelConfig ReadChannelConfig(const CIniSnapshot& ini, const QString& section) {
  ChannelConfig c;
  c.name = ini.GetString(section, Str::Name(Str::kKeyName), QString());
  c.maxLimit = ini.GetInt(section, Str::Name(Str::kKeyMaxLimit), 0);
  c.minLimit = ini.GetInt(section, Str::Name(Str::kKeyMinLimit), 0);
  c.centre = ini.GetInt(section, Str::Name(Str::kKeyCentre), 0);
  return c;
}

ChannelConfig ReadChannelConfig(CIniFile& ini, const QString& section) {
  return ReadChannelConfig(ini.Read(), section);
}

ChannelSettings ReadAllChannelConfigs(CIniFile& ini) {
  const CIniSnapshot now = ini.Read();
  ChannelSettings s;
  for (int k = 1; k <= kChannelCount; ++k) s.channels[size_t(k - 1)] = ReadChannelConfig(now, ChannelSection(k));
  s.problem = ConfigProblem(now);
  return s;
}

QList<IniEdit> ChannelConfigEdits(const QString& section, const ChannelConfig& c) {
  return {{section, Str::Name(Str::kKeyName), c.name},
          {section, Str::Name(Str::kKeyMaxLimit), QString::number(c.maxLimit)},
          {section, Str::Name(Str::kKeyMinLimit), QString::number(c.minLimit)},
          {section, Str::Name(Str::kKeyCentre), QString::number(c.centre)}};
}

QList<IniEdit> DefaultConfigEdits() {
  QList<IniEdit> edits;
  for (int k = 1; k <= kChannelCount; ++k) edits += ChannelConfigEdits(ChannelSection(k), DefaultChannelConfig(k));
  return edits;
}

void UseConfigFile(CIniFile& ini, const QString& path) {
  ini.SetFileName(path);
  ini.SetMissingFileEdits(DefaultConfigEdits());
}

bool WriteChannelConfig(CIniFile& ini, const QString& section, const ChannelConfig& c) {
  return ini.WriteStrings(ChannelConfigEdits(section, c));
}

// The file is built under a name of its own from nothing (a piece left there
// by an earlier start is removed first) and renamed into place once whole, so
// that a first start cut short never leaves a config.ini holding only some
// channels (which every later start would take as it stands).
bool WriteDefaultConfig(const QString& path) {
  const QString building = path + QStringLiteral(".building");
  QFile::remove(building);
  CIniFile ini;  // holds no lines
  ini.SetFileName(building);
  if (ini.WriteStrings(DefaultConfigEdits()) &&
      std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) == 0)
    return true;
  QFile::remove(building);
  return false;
}
