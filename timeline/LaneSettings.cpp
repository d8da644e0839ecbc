/*
 * Loads and stores the channel lanes' settings as text values in one INI section. Reading starts
 * from the defaults and replaces just those whose key parses, while writing gathers its edits in a
 * list and hands them over in one call.
 */
#include "timeline/LaneSettings.h"

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/StringsCurves.h"

#include <algorithm>
#include <optional>

namespace {

// Parsing fails as a whole on text such as "40.5" or a number beyond 64 bits, and the caller then
// keeps its default.
std::optional<qint64> WholeNumber(const QString& text) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString ChannelKey(int k) { return Str::Name(Str::kLanesChannelKey).arg(k); }

}  // namespace

LaneSettings ReadLaneSettings(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot s = ini.Read();
  const QString section = Str::Name(Str::kLanesSection);
  LaneSettings out;
  for (int k = 1; k <= kMaxLaneChannels; ++k)
    if (const auto v = WholeNumber(s.GetString(section, ChannelKey(k), QString()))) out.shown[size_t(k - 1)] = *v != 0;
  if (const auto v = WholeNumber(s.GetString(section, Str::Name(Str::kLanesInUseKey), QString())))
    out.onlyInUse = *v != 0;
  // Clamped while still 64 bits wide, so a huge number becomes 160 instead of wrapping when cast
  // to int.
  if (const auto v = WholeNumber(s.GetString(section, Str::Name(Str::kLanesHeightKey), QString())))
    out.laneHeight = int(std::clamp<qint64>(*v, kMinLaneHeight, kMaxLaneHeight));
  return out;
}

QString WriteLaneSettings(const QString& configPath, const LaneSettings& settings, int channels) {
  const QString section = Str::Name(Str::kLanesSection);
  QList<IniEdit> edits;
  // At least 16 keys are written and at most the array's 128; channels above the count get no
  // edit.
  for (int k = 1; k <= std::clamp(channels, 16, kMaxLaneChannels); ++k)
    edits.push_back({section, ChannelKey(k), settings.shown[size_t(k - 1)] ? QStringLiteral("1") : QStringLiteral("0")});
  edits.push_back({section, Str::Name(Str::kLanesInUseKey), settings.onlyInUse ? QStringLiteral("1") : QStringLiteral("0")});
  edits.push_back({section, Str::Name(Str::kLanesHeightKey),
                   QString::number(std::clamp(settings.laneHeight, kMinLaneHeight, kMaxLaneHeight))});
  CIniFile ini;
  UseConfigFile(ini, configPath);
  return ini.WriteStrings(edits) ? QString() : ini.LastWriteError();
}
