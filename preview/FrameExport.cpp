/*
 * Turns a stretch of the rows into numbered PNG files and builds the ffmpeg arguments that join
 * them. WholeRows or LinesOf gives the stretch, WriteFrames renders it into a folder, and
 * VideoArguments refers to the same files by a pattern. FrameName's five padded digits and that
 * pattern must stay alike, or ffmpeg would look for other names.
 */
#include "preview/FrameExport.h"

#include "preview/BoardFollower.h"
#include "preview/FigureView.h"

#include <QDir>
#include <QFileInfo>

QString FrameName(int n) { return QStringLiteral("frame_%1.png").arg(n, 5, 10, QLatin1Char('0')); }

FrameStretch WholeRows(const std::vector<PlayRow>& rows) { return {0, LineStartMs(rows, int(rows.size()))}; }

FrameStretch LinesOf(const std::vector<PlayRow>& rows, int first, int last) {
  return {LineStartMs(rows, first), LineStartMs(rows, last + 1)};
}

FramesWritten WriteFrames(const QString& folder, const Skeleton& s, const ChannelRanges& ranges,
                          const std::vector<PlayRow>& rows, const FrameStretch& stretch, const QSize& size) {
  FramesWritten out;
  if (!QDir().mkpath(folder)) {
    out.error = folder;
    return out;
  }
  // Both ends count: 0 to 80 ms gives frames at 0, 40 and 80.
  for (qint64 at = stretch.fromMs; at <= stretch.toMs; at += kFrameMs) {
    const std::optional<Positions> pose = PositionsAtMs(rows, at);
    if (!pose) break;
    const QString path = QDir(folder).filePath(FrameName(out.frames));
    if (!RenderFigure(size, s, SolveFigure(s, *pose, ranges)).save(path, "PNG")) {
      out.error = path;
      return out;
    }
    // Counted only after the save, so the numbers run without a gap and a failure still reports
    // the frames written before it.
    ++out.frames;
  }
  return out;
}

// Absolute paths, so that none reads as an option; "%" in the frames' folder
// doubled, so that only the frame number is a pattern.
QStringList VideoArguments(const QString& folder, const QString& song, qint64 songFromMs, const QString& video) {
  const QString frames = QDir(QFileInfo(folder).absoluteFilePath()).filePath(QStringLiteral("frame_"));
  QStringList a{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-framerate"),
                QString::number(kFramesPerSecond), QStringLiteral("-i"),
                QString(frames).replace(u'%', QStringLiteral("%%")) + QStringLiteral("%05d.png")};
  // "-ss" stands before the song's "-i", so it seeks in the song alone: 1500 ms becomes "1.500".
  if (!song.isEmpty())
    a << QStringLiteral("-ss") << QString::number(songFromMs / 1000.0, 'f', 3) << QStringLiteral("-i") << QFileInfo(song).absoluteFilePath()
      << QStringLiteral("-map") << QStringLiteral("0:v") << QStringLiteral("-map") << QStringLiteral("1:a")
      << QStringLiteral("-shortest");
  // yuv420p needs even sides, so an odd one is padded: 641 becomes 642.
  a << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-vf")
    << QStringLiteral("pad=ceil(iw/2)*2:ceil(ih/2)*2") << QFileInfo(video).absoluteFilePath();
  return a;
}
