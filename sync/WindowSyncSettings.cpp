/*
 * Moves the sync settings between config.ini's section, the struct the window keeps and the
 * options the sync parts take. Numbers out of range are made usable on reading but texts are only
 * trimmed, so CheckWindowSync must judge the texts before ToSyncOptions, which ignores parse
 * errors.
 */
#include "sync/WindowSyncSettings.h"

#include "res/Strings.h"

#include <algorithm>

namespace {
const QString kSection = Str::Name(kSyncSection);
const QString kPortKey = Str::Name(PELMORA_NAME("跟随端口"));
const QString kLeadKey = Str::Name(PELMORA_NAME("带领"));
const QString kOffsetKey = Str::Name(PELMORA_NAME("偏移"));
const QString kLtcKey = Str::Name(PELMORA_NAME("时间码"));
const QString kLtcOffsetKey = Str::Name(PELMORA_NAME("时间码起点"));
}  // namespace

WindowSyncSettings ReadWindowSync(const CIniSnapshot& ini) {
  WindowSyncSettings s;
  const int port = ini.GetInt(kSection, kPortKey, 0);
  // Tested before the cast, since quint16 would turn 70000 into port 4464; here it means not
  // following.
  s.followPort = port > 0 && port <= 65535 ? quint16(port) : 0;
  s.lead = ini.GetString(kSection, kLeadKey, QString()).trimmed();
  // 15000 is read as 10000, so only settings that did not come through here can fail the offset
  // check.
  s.offsetMs = std::clamp(ini.GetInt(kSection, kOffsetKey, 0), -kMaxSyncOffsetMs, kMaxSyncOffsetMs);
  s.ltcSource = ini.GetString(kSection, kLtcKey, QString()).trimmed();
  s.ltcOffset = ini.GetString(kSection, kLtcOffsetKey, QString()).trimmed();
  return s;
}

QList<IniEdit> WindowSyncEdits(const WindowSyncSettings& s) {
  return {{kSection, kPortKey, QString::number(s.followPort)},
          {kSection, kLeadKey, s.lead},
          {kSection, kOffsetKey, QString::number(s.offsetMs)},
          {kSection, kLtcKey, s.ltcSource},
          {kSection, kLtcOffsetKey, s.ltcOffset}};
}

SyncSettingFault CheckWindowSync(const WindowSyncSettings& s) {
  QList<SyncTarget> targets;
  if (!s.lead.isEmpty() && !ReadSyncTargets(s.lead, &targets).isEmpty()) return SyncSettingFault::Lead;
  if (s.offsetMs < -kMaxSyncOffsetMs || s.offsetMs > kMaxSyncOffsetMs) return SyncSettingFault::Offset;
  if (!s.ltcOffset.isEmpty() && !ParseTimecode(s.ltcOffset)) return SyncSettingFault::LtcOffset;
  return SyncSettingFault::None;
}

SyncOptions ToSyncOptions(const WindowSyncSettings& s) {
  SyncOptions o;
  o.remotePort = s.followPort;
  o.offsetMs = s.offsetMs;
  if (!s.lead.isEmpty()) ReadSyncTargets(s.lead, &o.masterTargets);
  o.ltc.source = s.ltcSource;
  // A text that does not parse leaves the default, 00:00:00:00.
  if (const auto tc = ParseTimecode(s.ltcOffset)) o.ltc.offset = *tc;
  return o;
}
