// Safe start and safe stop as config.ini keeps them, in three sections of
// their own that readers of the channel sections never look at:
//
//   [归位]  通道k=P      channel k's home position (absent: its 中位)
//   [安全]  缓入毫秒=MS  the lead-in before a start from stopped (0..5000; 0 or absent: off)
//   [限速]  通道k=S      the most steps per second channel k may move (1..400; absent: no limit)
//
// A key with an empty value counts as absent. A value that is not an
// integer, or lies outside its range, is ignored (the channel keeps the
// behaviour without it) and named in the start-up message. A home position's
// range is its channel's limits (held within 0..250, the positions a message
// carries; crossed limits pin it at the lower one, as the slider is pinned).
// With none of the three sections, nothing here changes what the program does.
#pragma once

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "link/RateCode.h"  // Pose

#include <QList>
#include <QString>
#include <array>
#include <optional>

inline constexpr int kMaxLeadInMs = 5000;
inline constexpr int kMinSpeedLimit = 1;
inline constexpr int kMaxSpeedLimit = 400;  // the fastest rate class's bound
// The home move's duration when the lead-in is off.
inline constexpr int kDefaultHomeMoveMs = 2000;

struct SafetySettings {
  // Element k-1 is channel k. Only usable values; none for absent or ignored.
  std::array<std::optional<int>, kChannelCount> home{};
  std::array<std::optional<int>, kChannelCount> speedLimit{};
  std::optional<int> leadInMs;  // none for off (absent, empty, 0 or ignored)
};

// One key of the three sections and the range its value must lie in.
struct SafetyKey {
  enum class Kind { LeadIn, Home, SpeedLimit };
  Kind kind = Kind::LeadIn;
  int channel = 0;  // 1..16; 0 for the lead-in
  int lo = 0, hi = 0;
  QString Section() const;
  QString Key() const;
};

// The lead-in's key, then channel 1..16's home keys, then their limits.
// `channels` gives the home positions' ranges.
QList<SafetyKey> SafetyKeys(const std::array<ChannelConfig, kChannelCount>& channels);
// Channel k's home position range from its limits.
std::pair<int, int> HomeRange(const ChannelConfig& c);

// What a value as written gives: none (empty), a usable number, or nothing
// usable (`ok` false).
struct SafetyValue {
  bool ok = true;
  std::optional<int> value;  // the lead-in's 0 is none
};
SafetyValue CheckSafetyValue(const SafetyKey& key, const QString& text);

// A value of the file that is ignored: the key and the text as written.
struct SafetyProblem {
  SafetyKey key;
  QString text;
};

struct SafetyRead {
  SafetySettings settings;
  QList<SafetyProblem> problems;  // in the order of SafetyKeys
};
// The three sections from one load (the home ranges from the channel
// sections of the same load).
SafetyRead ReadSafetySettings(const CIniSnapshot& ini);
// The one message of the start-up naming every ignored value, empty when none.
QString SafetyProblemsText(const QList<SafetyProblem>& problems);

std::optional<int> ValueOf(const SafetySettings& s, const SafetyKey& key);
void SetValue(SafetySettings& s, const SafetyKey& key, std::optional<int> value);

// The keys to write so that the file gives `after`: every key whose value in
// the file (as `now` holds it) is not usable or differs; a value that becomes
// none is written empty. A file that already gives `after` gains no byte.
QList<IniEdit> SafetyEdits(const CIniSnapshot& now, const SafetySettings& after);

// The home pose: each channel's home position, or its 中位 (as a message
// carries it, within 0..250).
Pose HomePose(const SafetySettings& s, const std::array<ChannelConfig, kChannelCount>& channels);
// The home move's duration: the lead-in, or kDefaultHomeMoveMs when it is off.
int HomeMoveMs(const SafetySettings& s);
