// What the timeline keeps in config.ini, each in a section of its own,
// through the INI store (one load, one safe replacement of the file a write):
//   [时间线]   宽度, 高度: the size of the window, in pixels;
//   [音乐延迟] 毫秒: how much later than the board's first move the music
//             starts when automatic playback starts it (negative: earlier),
//             -500..500.
// A value that is missing or not a whole number counts as not there; one out
// of its bounds is held within them.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

inline constexpr int kMinMediaLatencyMs = -500;
inline constexpr int kMaxMediaLatencyMs = 500;

std::optional<QSize> ReadTimelineSize(const QString& configPath);
// Returns why the file was not written, empty when it was.
QString WriteTimelineSize(const QString& configPath, const QSize& size);

// The window's place ("左", "上" in its section), when the operator moved it.
std::optional<QPoint> ReadTimelinePlace(const QString& configPath);
QString WriteTimelinePlace(const QString& configPath, const QPoint& at);

// 0 when config.ini holds none.
int ReadMediaLatency(const QString& configPath);
QString WriteMediaLatency(const QString& configPath, int ms);
