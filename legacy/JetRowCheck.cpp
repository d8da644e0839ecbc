/*
 * Picks out rows whose step time or positions fall outside the allowed ranges, reads the channel
 * limits from the configuration, and words the result for the operator. Line numbers found by the
 * first function feed the last.
 */
#include "legacy/JetRowCheck.h"

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "link/RateCode.h"
#include "res/Strings.h"
#include "res/StringsJet.h"
#include "timeline/TimelineBlocks.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

std::vector<int> RowsOutsideLimits(const std::vector<MotionRecord>& rows, const ChannelLimits& limits) {
  std::vector<int> lines;
  for (size_t i = 0; i < rows.size(); ++i) {
    const MotionRecord& r = rows[i];
    bool outside = r.stepTime < kMinStepTime || r.stepTime > kMaxStepTime;
    // The first failure ends the scan, so a row is listed once however many values are bad.
    for (size_t k = 0; k < 16 && !outside; ++k) {
      const int p = r.positions[k];
      // The wire range is tested apart from the limits: 260 is reported even where a channel's
      // limits reach 300.
      outside = p < 0 || p > kMaxWirePosition || p < limits[k].first || p > limits[k].second;
    }
    if (outside) lines.push_back(int(i) + 1);
  }
  return lines;
}

ChannelLimits ConfiguredChannelLimits(const QString& configPath) {
  ChannelLimits limits;
  for (int k = 1; k <= kChannelCount; ++k) {
    const ChannelConfig c = DefaultChannelConfig(k);
    limits[size_t(k - 1)] = {c.minLimit, c.maxLimit};
  }
  if (!QFileInfo::exists(configPath)) return limits;
  CIniFile ini;
  ini.SetFileName(configPath);
  const ChannelSettings all = ReadAllChannelConfigs(ini);
  // One reported problem discards the file's limits for all channels, not just the faulty one.
  if (!all.problem.isEmpty()) return limits;
  for (size_t i = 0; i < limits.size(); ++i) {
    const ChannelConfig& c = all.channels[i];
    // Limits of 200 and 100 become 200..200.
    limits[i] = {c.minLimit, std::max(c.minLimit, c.maxLimit)};  // as a slider takes them
  }
  return limits;
}

QString RowsOutsideText(const std::vector<int>& lines, size_t named) {
  QStringList numbers;
  for (size_t i = 0; i < lines.size() && (named == 0 || i < named); ++i) numbers << QString::number(lines[i]);
  QString text = numbers.join(QStringLiteral(", "));
  if (named != 0 && lines.size() > named) text = Str::T(Str::kJetRowsOutsideMore).arg(text).arg(lines.size());
  return Str::T(Str::kJetRowsOutside).arg(text);
}
