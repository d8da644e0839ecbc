// 导出动画: the figure over a stretch of the sequence as pictures, 25 a
// second, into a folder ("frame_00000.png", "frame_00001.png", …): frame n
// shows the board's pose at fromMs + 40 n on the rows' axis
// (preview/BoardFollower.h), from fromMs up to and including toMs. With
// ffmpeg on the PATH the frames also become a video, the song alongside
// from the same place.
#pragma once

#include "preview/FigurePose.h"
#include "preview/Skeleton.h"
#include "sequence/PlaybackEngine.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

inline constexpr int kFramesPerSecond = 25;
inline constexpr int kFrameMs = 1000 / kFramesPerSecond;

QString FrameName(int n);  // "frame_00042.png"

struct FrameStretch {
  qint64 fromMs = 0;
  qint64 toMs = 0;
};
// The whole of the rows, or lines first..last of them.
FrameStretch WholeRows(const std::vector<PlayRow>& rows);
FrameStretch LinesOf(const std::vector<PlayRow>& rows, int first, int last);

struct FramesWritten {
  int frames = 0;
  QString error;  // why not all were written; empty when they were
};
FramesWritten WriteFrames(const QString& folder, const Skeleton& s, const ChannelRanges& ranges,
                          const std::vector<PlayRow>& rows, const FrameStretch& stretch, const QSize& size);

// ffmpeg's arguments for the frames in `folder` as `video`, with `song`
// (none: empty) from `songFromMs`: each path one argument, never through a shell.
QStringList VideoArguments(const QString& folder, const QString& song, qint64 songFromMs, const QString& video);
