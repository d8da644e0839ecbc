// One servo channel's settings in config.ini, and the reading and writing of
// them through an INI store. Channel k (1..16) is the section "通道k" with the
// keys "名称", "最大极限", "最小极限" and "中位". No relation between the
// values is enforced: a centre outside the limits, or a lower limit above the
// upper one, is stored and read back unchanged.
#pragma once

#include <QList>
#include <QString>
#include <array>

class CIniFile;
class CIniSnapshot;
struct IniEdit;

inline constexpr int kChannelCount = 16;

struct ChannelConfig {
  QString name;      // label above the slider
  int minLimit = 0;  // lower end of the slider's range
  int maxLimit = 0;  // upper end of the slider's range
  int centre = 0;    // the slider's starting position, and the reset position
};

// "通道k".
QString ChannelSection(int k);

// What a new config.ini holds for channel k: its own section name, 0..250, 125.
ChannelConfig DefaultChannelConfig(int k);

// One channel from what one load of the file gave; a missing key gives an
// empty name or 0.
ChannelConfig ReadChannelConfig(const CIniSnapshot& ini, const QString& section);
// The same from one load of the file now.
ChannelConfig ReadChannelConfig(CIniFile& ini, const QString& section);

// All 16 channels (index 0 is channel 1) from one load of the file, and what
// that load gave (for telling whether the file is usable).
struct ChannelSettings {
  std::array<ChannelConfig, kChannelCount> channels;
  QString problem;  // why an existing config.ini is unusable; empty otherwise
};
ChannelSettings ReadAllChannelConfigs(CIniFile& ini);

// Writes one channel's four keys, in the order name, upper limit, lower
// limit, centre, in one replacement of the file as it is now (the bytes are
// those of four single writes in that order): the channel is never left
// half old, half new. When the file is there but cannot be read nothing is
// written. True when the file on disk holds all four afterwards; otherwise
// ini.LastWriteError() says why.
bool WriteChannelConfig(CIniFile& ini, const QString& section, const ChannelConfig& c);
// Those four keys as edits, for writing them together with other keys.
QList<IniEdit> ChannelConfigEdits(const QString& section, const ChannelConfig& c);

// The 16 default channels as edits onto an empty store: the default file.
QList<IniEdit> DefaultConfigEdits();

// Points `ini` at config.ini at `path` for writing: a write that finds no
// file there makes the default file first and adds its keys to it (as a
// start would have), never a file holding only what it wrote.
void UseConfigFile(CIniFile& ini, const QString& path);

// Writes the 80-line default file at `path` (whatever the file held before
// is replaced). True when it reached the disk.
bool WriteDefaultConfig(const QString& path);
