// The window's settings for playing in step, in config.ini's own section
// "[同步]": the port a master is followed on ("跟随端口"; 0 or absent: not
// following), the players led ("带领", ADDR[:PORT],...), this player's
// offset ("偏移", ms, positive: later) and the timecode chased ("时间码": a
// WAV file; empty: none) with the timecode of the sequence's 0
// ("时间码起点", HH:MM:SS:FF). A section that is absent changes nothing.
// Plain C++: read from a snapshot, checked, written as edits.
#pragma once

#include "config/IniFile.h"
#include "res/Strings.h"
#include "sync/SyncOptions.h"

#include <QList>
#include <QString>

struct WindowSyncSettings {
  quint16 followPort = 0;  // 0: not following
  QString lead;            // ADDR[:PORT],...; empty: not leading
  int offsetMs = 0;
  QString ltcSource;       // empty: no timecode
  QString ltcOffset;       // HH:MM:SS:FF; empty: 00:00:00:00

  bool Any() const { return followPort != 0 || !lead.isEmpty() || !ltcSource.isEmpty(); }
};

inline constexpr char kSyncSection[] = PELMORA_NAME("同步");
inline constexpr int kMaxSyncOffsetMs = 10000;

WindowSyncSettings ReadWindowSync(const CIniSnapshot& ini);
QList<IniEdit> WindowSyncEdits(const WindowSyncSettings& s);

// What is wrong with `s`, empty when nothing is.
enum class SyncSettingFault { None, Lead, Offset, LtcOffset };
SyncSettingFault CheckWindowSync(const WindowSyncSettings& s);
// As show mode's options would have them (only when CheckWindowSync found nothing).
SyncOptions ToSyncOptions(const WindowSyncSettings& s);
