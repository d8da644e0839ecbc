// Other tools' files: importing a 30-minute FSEQ of 64 channels at 25 ms
// (72,000 frames; targets 2 s), and exporting a 10,000-row sequence to each
// kind (target 1 s each). Prints the figures.
#include "interchange/Exporters.h"
#include "interchange/Fseq.h"
#include "interchange/Readers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

// Builds its input in memory, so the clock covers only ReadInterchange and then each ExportRows
// call, with no file reading or writing in the figures.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ChannelSet channels{};
  for (int k = 0; k < 16; ++k) channels[size_t(k)] = {QStringLiteral("ch%1").arg(k + 1), 0, 250, 125};

  const quint32 frames = 72000, width = 64;
  QByteArray data(qsizetype(frames) * width, '\0');
  // The sine swings by 100 around 128, so samples stay within 28 to 228 and fit one byte; j
  // changes both speed and phase, so no two channels carry the same curve.
  for (quint32 i = 0; i < frames; ++i)
    for (quint32 j = 0; j < width; ++j)
      data[qsizetype(i) * width + j] = char(128 + std::lround(100 * std::sin(i / (40.0 + j) + j)));
  const QByteArray fseq = BuildFseqV2(width, 25, data, QStringLiteral("song.mp3"), 1);
  ImportOptions o;
  o.channels = channels;
  QElapsedTimer t;
  t.start();
  const Imported got = ReadInterchange(fseq, o);
  std::printf("import FSEQ 64 ch x 72000 frames (%.1f MB): %lld ms, %zu rows, largest error %.2f (target 2000 ms)\n",
              fseq.size() / 1e6, qint64(t.elapsed()), got.rows.size(), got.largestError);

  SequenceRows seq;
  for (int i = 0; i < 10000; ++i) {
    MotionRecord r;
    // Evaluated left to right, the integer division rounds down to a multiple of 20, giving steps
    // of 120 to 500: for i = 1, 37 becomes 20 and the step is 140.
    r.stepTime = 120 + (i * 37) % 400 / 20 * 20;
    r.totalTime = i;
    for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = (i * (k + 3) * 7) % 251;
    seq.rows.push_back(r);
    // Pushed together with the row, so both vectors keep the same length and index.
    seq.eases.push_back(i % 10 == 0 ? Ease::InOut : Ease::Linear);
  }
  for (const ExportKind kind : {ExportKind::Csv, ExportKind::Frames, ExportKind::Vsa, ExportKind::Fseq, ExportKind::Blender}) {
    ExportOptions e;
    e.kind = kind;
    e.channels = channels;
    // Restarted for each kind, so the previous export and its printing are not counted.
    t.restart();
    const Exported out = ExportRows(seq, e);
    std::printf("export 10000 rows to %-7s: %lld ms, %d frames, %.1f MB (target 1000 ms)\n",
                qPrintable(ExportKindName(kind)), qint64(t.elapsed()), out.frames, out.bytes.size() / 1e6);
  }
  return 0;
}
