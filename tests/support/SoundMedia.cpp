/*
 * Makes test audio by running sox and espeak-ng, reporting failure when a tool is missing, times
 * out or exits with an error. Composite sounds are joined from pieces written beside the target
 * under names derived from its path. The generated pieces share one rate, channel count and sample
 * size, because sox needs matching inputs to join them.
 */
#include "support/SoundMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
bool Run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
QString Seconds(int ms) { return QString::number(ms / 1000.0, 'f', 3); }
// A part file beside `path`.
QString Part(const QString& path, int i) { return path + QStringLiteral(".part%1.wav").arg(i); }
}  // namespace

bool HaveSox() { return !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty(); }
bool HaveEspeak() { return !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty(); }
bool Sox(const QStringList& args) { return Run(QStringLiteral("sox"), args); }

// Bursts must be in time order and must not overlap, since each is placed by the silence before
// it. For a length of 1000 with one burst from 200 to 300, the pieces are 200 ms of silence, 100
// of tone and 700 of silence. A noiseDb of 0 means no noise.
bool MakeBursts(const QString& path, int lengthMs, const std::vector<Burst>& bursts, int noiseDb) {
  // Silence and bursts one after another, then noise mixed over them.
  QStringList parts;
  int at = 0, i = 0;
  auto silence = [&](int ms) {
    // Bursts that touch, or one starting at 0, need no piece, and sox is not run for an empty one.
    if (ms <= 0) return true;
    parts << Part(path, i++);
    return Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", parts.last(), "trim", "0", Seconds(ms)});
  };
  for (const Burst& b : bursts) {
    if (!silence(b.startMs - at)) return false;
    parts << Part(path, i++);
    if (!Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", parts.last(), "synth", Seconds(b.endMs - b.startMs), "sine",
              "1000", "gain", "-6"}))
      return false;
    at = b.endMs;
  }
  if (!silence(lengthMs - at)) return false;
  // With noise to come, the joined tones go to a piece of their own, as the mix reads them while
  // writing the target.
  const QString tones = noiseDb ? Part(path, i++) : path;
  if (!Sox(parts + QStringList{tones})) return false;
  if (!noiseDb) return true;
  const QString noise = Part(path, i++);
  // The explicit volumes of 1 matter: without them sox scales mixed inputs down by their number,
  // and the tones would lose level.
  return Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", noise, "synth", Seconds(lengthMs), "whitenoise", "norm",
              QString::number(noiseDb)}) &&
         Sox({"-m", "-v", "1", tones, "-v", "1", noise, path});
}

bool MakeClicks(const QString& path, double bpm, int firstMs, int lengthMs) {
  // One beat: a click then silence to the beat's length; repeated.
  const double periodMs = 60000.0 / bpm;
  // At 120 bpm a beat lasts 500 ms, so a length of 10250 with the first click at 250 gives 20
  // beats. The repeat count is 19, as it counts the extra copies. At least one beat must fit, or
  // that count would be negative.
  const int beats = int((lengthMs - firstMs) / periodMs);
  const QString beat = path + QStringLiteral(".beat.wav");
  const QString lead = path + QStringLiteral(".lead.wav");
  return Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", beat, "synth", "0.002", "sine", "2000", "gain", "-6",
              "pad", "0", QString::number((periodMs - 2) / 1000.0, 'f', 6), "repeat", QString::number(beats - 1)}) &&
         Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", lead, "trim", "0", Seconds(firstMs)}) &&
         Sox({lead, beat, path});
}

bool MakeNoise(const QString& path, int lengthMs) {
  return Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", path, "synth", Seconds(lengthMs), "whitenoise", "norm", "-12"});
}

bool MakeVoice(const QString& path, const QString& text) {
  return Run(QStringLiteral("espeak-ng"), {"-w", path, text});
}
