// One servo channel's settings in config.ini, and the reading and writing of
// them through an INI store. Channel k (1..16) is the section "通道k" with the
// keys "名称", "最大极限", "最小极限" and "中位". No relation between the
// values is enforced: a centre outside the limits, or a lower limit above the
// upper one, is stored and read back unchanged.
#pragma once

#include <QString>

class CIniFile;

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

// Reads one channel in the order name, upper limit, lower limit, centre (each
// read reloads the file); a missing key gives an empty name or 0.
ChannelConfig ReadChannelConfig(CIniFile& ini, const QString& section);

// Writes one channel in the order name, upper limit, lower limit, centre.
// True when the file on disk holds all four afterwards (each write rewrites
// the whole file from the lines held, so the last write carries the others);
// otherwise ini.LastWriteError() says why.
bool WriteChannelConfig(CIniFile& ini, const QString& section, const ChannelConfig& c);

// Writes the 80-line default file at `path` through a new store (so whatever
// the file held before is replaced). True when the last write reached the disk.
bool WriteDefaultConfig(const QString& path);
