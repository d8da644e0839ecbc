/*
 * Reads and writes a few INI keys, each call through a CIniFile of its own, so no settings are
 * kept in memory between calls. Reads turn the text into whole numbers and clamp them; a size or a
 * place counts only when both of its numbers are there. Writes pass their keys as one list of
 * edits and return the error text, empty on success.
 */
#include "timeline/TimelineSettings.h"

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/StringsEditor.h"
#include "res/StringsTimeline.h"

#include <algorithm>

namespace {

constexpr int kMinWidth = 320, kMinHeight = 200, kMaxSide = 16384;

// A whole number, or nothing for anything else (an empty value, "12abc").
std::optional<qint64> WholeNumber(const QString& text) {
  bool ok = false;
  // Parsed as 64 bits so that a number too large for int is still clamped rather than dropped:
  // 99999999999 as a width becomes 16384.
  const qint64 v = text.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString Write(const QString& configPath, const QList<IniEdit>& edits) {
  CIniFile ini;
  UseConfigFile(ini, configPath);  // a missing file becomes the default one with these keys
  return ini.WriteStrings(edits) ? QString() : ini.LastWriteError();
}

}  // namespace

std::optional<QSize> ReadTimelineSize(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  // Both numbers come from this one snapshot, so they belong to the same state of the file.
  const CIniSnapshot s = ini.Read();
  const QString section = Str::Name(Str::kTimelineSection);
  const auto w = WholeNumber(s.GetString(section, Str::Name(Str::kTimelineWidthKey), QString()));
  const auto h = WholeNumber(s.GetString(section, Str::Name(Str::kTimelineHeightKey), QString()));
  if (!w || !h) return std::nullopt;
  return QSize(int(std::clamp<qint64>(*w, kMinWidth, kMaxSide)), int(std::clamp<qint64>(*h, kMinHeight, kMaxSide)));
}

QString WriteTimelineSize(const QString& configPath, const QSize& size) {
  const QString section = Str::Name(Str::kTimelineSection);
  return Write(configPath, {{section, Str::Name(Str::kTimelineWidthKey), QString::number(size.width())},
                            {section, Str::Name(Str::kTimelineHeightKey), QString::number(size.height())}});
}

int ReadMediaLatency(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const auto v = WholeNumber(ini.GetString(Str::Name(Str::kLatencySection), Str::Name(Str::kLatencyKey), QString()));
  return v ? int(std::clamp<qint64>(*v, kMinMediaLatencyMs, kMaxMediaLatencyMs)) : 0;
}

QString WriteMediaLatency(const QString& configPath, int ms) {
  // Clamped before writing as well as on reading, so the file holds the value that is used: 700 is
  // stored as 500.
  ms = std::clamp(ms, kMinMediaLatencyMs, kMaxMediaLatencyMs);
  return Write(configPath, {{Str::Name(Str::kLatencySection), Str::Name(Str::kLatencyKey), QString::number(ms)}});
}

std::optional<QPoint> ReadTimelinePlace(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot s = ini.Read();
  const QString section = Str::Name(Str::kTimelineSection);
  const auto x = WholeNumber(s.GetString(section, Str::Name(Str::kLeftKey), QString()));
  const auto y = WholeNumber(s.GetString(section, Str::Name(Str::kTopKey), QString()));
  if (!x || !y) return std::nullopt;
  // Negative coordinates are kept, since a screen left of or above the primary one has them.
  return QPoint(int(std::clamp<qint64>(*x, -kMaxSide, kMaxSide)), int(std::clamp<qint64>(*y, -kMaxSide, kMaxSide)));
}

QString WriteTimelinePlace(const QString& configPath, const QPoint& at) {
  const QString section = Str::Name(Str::kTimelineSection);
  return Write(configPath, {{section, Str::Name(Str::kLeftKey), QString::number(at.x())},
                            {section, Str::Name(Str::kTopKey), QString::number(at.y())}});
}
