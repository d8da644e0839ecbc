/*
 * Translates between the text of the config file and typed safety settings. SafetyKeys lists each
 * key with its range, and reading, checking and writing all walk that list, so they agree on order
 * and limits. CheckSafetyValue judges a text against its key; ValueOf and SetValue map a key to
 * its place in the settings. SafetyEdits compares wanted settings with a snapshot and yields only
 * the needed changes.
 */
#include "safety/SafetySettings.h"

#include "app/IntCheck.h"
#include "res/Strings.h"
#include "res/StringsSafety.h"

#include <algorithm>

QString SafetyKey::Section() const {
  switch (kind) {
    case Kind::LeadIn: return Str::Name(Str::kSafetySection);
    case Kind::Home: return Str::Name(Str::kHomeSection);
    case Kind::SpeedLimit: return Str::Name(Str::kSpeedLimitSection);
  }
  return QString();
}

QString SafetyKey::Key() const {
  return kind == Kind::LeadIn ? Str::Name(Str::kLeadInKey) : ChannelSection(channel);
}

std::pair<int, int> HomeRange(const ChannelConfig& c) {
  // Raising the upper end to at least the lower keeps the range from being empty: limits of 200
  // and 100 give 200 to 200, so one position is still accepted.
  const int lo = WirePosition(c.minLimit);
  return {lo, std::max(lo, WirePosition(c.maxLimit))};
}

QList<SafetyKey> SafetyKeys(const std::array<ChannelConfig, kChannelCount>& channels) {
  QList<SafetyKey> keys;
  keys.append({SafetyKey::Kind::LeadIn, 0, 0, kMaxLeadInMs});
  for (int k = 1; k <= kChannelCount; ++k) {
    const auto [lo, hi] = HomeRange(channels[size_t(k - 1)]);
    keys.append({SafetyKey::Kind::Home, k, lo, hi});
  }
  for (int k = 1; k <= kChannelCount; ++k) keys.append({SafetyKey::Kind::SpeedLimit, k, kMinSpeedLimit, kMaxSpeedLimit});
  return keys;
}

SafetyValue CheckSafetyValue(const SafetyKey& key, const QString& text) {
  // Empty text is a valid way to say no value, so it passes before any number is parsed.
  if (text.trimmed().isEmpty()) return {true, std::nullopt};
  const std::optional<int32_t> n = ParseDialogInt(text.trimmed());
  if (!n || *n < key.lo || *n > key.hi) return {false, std::nullopt};
  // Zero lies within the lead-in's range but means off. Storing none for it makes 0 and an absent
  // key compare equal in SafetyEdits.
  if (key.kind == SafetyKey::Kind::LeadIn && *n == 0) return {true, std::nullopt};
  return {true, int(*n)};
}

namespace {
std::array<ChannelConfig, kChannelCount> ChannelsOf(const CIniSnapshot& ini) {
  std::array<ChannelConfig, kChannelCount> channels;
  for (int k = 1; k <= kChannelCount; ++k) channels[size_t(k - 1)] = ReadChannelConfig(ini, ChannelSection(k));
  return channels;
}

QString TextOf(const CIniSnapshot& ini, const SafetyKey& key) { return ini.GetString(key.Section(), key.Key(), QString()); }
}  // namespace

SafetyRead ReadSafetySettings(const CIniSnapshot& ini) {
  SafetyRead read;
  // Ranges and values come from the same snapshot, so a home position is judged by the limits
  // stored beside it.
  for (const SafetyKey& key : SafetyKeys(ChannelsOf(ini))) {
    const QString text = TextOf(ini, key);
    const SafetyValue v = CheckSafetyValue(key, text);
    if (v.ok)
      SetValue(read.settings, key, v.value);
    else
      read.problems.append({key, text});
  }
  return read;
}

QString SafetyProblemsText(const QList<SafetyProblem>& problems) {
  if (problems.isEmpty()) return QString();
  QStringList lines;
  // All five texts go into one arg call, which fills the places in a single pass; a percent sign
  // and digit in the user's text is therefore not taken for a place to fill.
  for (const SafetyProblem& p : problems)
    lines << Str::T(Str::kSafetyIgnoredLine)
                 .arg(p.key.Section(), p.key.Key(), p.text, QString::number(p.key.lo), QString::number(p.key.hi));
  return Str::T(Str::kSafetyIgnored).arg(lines.join(u'\n'));
}

std::optional<int> ValueOf(const SafetySettings& s, const SafetyKey& key) {
  // The lead-in's key has channel 0; raising it to 1 keeps the subtraction from going below zero.
  // The index is not used for that kind.
  const size_t i = size_t(std::max(key.channel, 1) - 1);
  switch (key.kind) {
    case SafetyKey::Kind::LeadIn: return s.leadInMs;
    case SafetyKey::Kind::Home: return s.home[i];
    case SafetyKey::Kind::SpeedLimit: return s.speedLimit[i];
  }
  return std::nullopt;
}

void SetValue(SafetySettings& s, const SafetyKey& key, std::optional<int> value) {
  const size_t i = size_t(std::max(key.channel, 1) - 1);
  switch (key.kind) {
    case SafetyKey::Kind::LeadIn: s.leadInMs = value; break;
    case SafetyKey::Kind::Home: s.home[i] = value; break;
    case SafetyKey::Kind::SpeedLimit: s.speedLimit[i] = value; break;
  }
}

QList<IniEdit> SafetyEdits(const CIniSnapshot& now, const SafetySettings& after) {
  QList<IniEdit> edits;
  for (const SafetyKey& key : SafetyKeys(ChannelsOf(now))) {
    const SafetyValue inFile = CheckSafetyValue(key, TextOf(now, key));
    const std::optional<int> wanted = ValueOf(after, key);
    // Compares meanings, not spelling: a lead-in of 0 with none wanted needs no edit. A text that
    // is not usable is always replaced, even when none is wanted, and is then written empty.
    if (inFile.ok && inFile.value == wanted) continue;
    edits.append({key.Section(), key.Key(), wanted ? QString::number(*wanted) : QString()});
  }
  return edits;
}

Pose HomePose(const SafetySettings& s, const std::array<ChannelConfig, kChannelCount>& channels) {
  Pose pose{};
  // The centre is also held to the range a message can carry, as it comes straight from the
  // channel's configuration.
  for (size_t i = 0; i < pose.size(); ++i) pose[i] = WirePosition(s.home[i].value_or(channels[i].centre));
  return pose;
}

int HomeMoveMs(const SafetySettings& s) { return s.leadInMs.value_or(kDefaultHomeMoveMs); }
