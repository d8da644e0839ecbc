// What the channel lanes keep in config.ini, in a section of its own,
// "[通道曲线]", through the INI store (every other byte of the file stays):
//   通道1 .. 通道16: 1 shows the channel's lane, 0 hides it (missing: shown);
//     with boards beyond board 1, 通道17 .. of their channels the same way;
//   只显示用到的: 1 folds the lanes to the channels that move in the sequence;
//   行高: a lane's height in pixels, kMinLaneHeight..kMaxLaneHeight.
// A value that is missing or not a whole number counts as not there; a
// height out of its bounds is held within them.
#pragma once

#include <QString>
#include <array>

inline constexpr int kMinLaneHeight = 4;
inline constexpr int kMaxLaneHeight = 160;
inline constexpr int kDefaultLaneHeight = 40;

// Channels 1..128: board 1's and those of boards 2..8.
inline constexpr int kMaxLaneChannels = 128;

struct LaneSettings {
  std::array<bool, kMaxLaneChannels> shown = AllShown();
  bool onlyInUse = false;
  int laneHeight = kDefaultLaneHeight;
  bool operator==(const LaneSettings& o) const {
    return shown == o.shown && onlyInUse == o.onlyInUse && laneHeight == o.laneHeight;
  }
  static std::array<bool, kMaxLaneChannels> AllShown() {
    std::array<bool, kMaxLaneChannels> all{};
    all.fill(true);
    return all;
  }
};

LaneSettings ReadLaneSettings(const QString& configPath);
// Writes the keys of channels 1..`channels` (16: board 1 alone) and the
// others. Returns why the file was not written, empty when it was.
QString WriteLaneSettings(const QString& configPath, const LaneSettings& settings, int channels = 16);
