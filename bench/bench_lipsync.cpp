// Prints what a lip-sync file costs, at the bounds the reader keeps: the
// largest file read (1 MiB of Rhubarb TSV, cues across the hour a file may
// reach without a medium) read and made into the curve (on the reading's
// thread in the window), then the proposal the window's thread draws from it;
// a Papagayo file with a frame of 10,000,000 refused; and the length of a
// 5-minute mp3 found (what bounds a file on a medium) next to decoding it.
// Memory is the process's resident size (VmRSS) before and at the end.
// Run: build/bench/bench_lipsync
#include "BenchSupport.h"
#include "sound/CuesReading.h"
#include "sound/MediaLength.h"
#include "sound/MouthPass.h"
#include "sound/SoundDecoder.h"
#include "support/Files.h"
#include "support/LineWatch.h"
#include "support/Resident.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const qint64 startKiB = ResidentKiB();

  // 1 MiB of cues over the hour: about 115,000 cues.
  QByteArray tsv;
  const char* shapes[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  for (int i = 0; tsv.size() < MouthCues::kMaxFileBytes - 64; ++i)
    tsv += QByteArray::number(i * 0.031, 'f', 3) + '\t' + shapes[i % 8] + '\n';
  const double lastS = tsv.split('\n').at(tsv.count('\n') - 1).split('\t').first().toDouble();
  tsv += QByteArray::number(lastS + 0.5, 'f', 3) + "\tX\n";
  CuesJob job;
  job.path = dir.filePath("hour.tsv");
  WriteRaw(job.path, tsv);
  job.table = MouthCues::DefaultTable();

  Figures read, proposal;
  CuesCurve curve;
  size_t segments = 0;
  for (int run = 0; run < 5; ++run) {
    read.Time([&] { curve = MakeCuesCurve(job); });
    proposal.Time([&] {
      std::vector<MotionRecord> rows;
      for (int i = 0; i < 5; ++i) rows.push_back(BenchRow(i));
      segments = ProposedPath(rows, PassOf(curve.curve, 2)).size();
    });
  }
  std::printf("file: %lld bytes, %d cues to %.1f s, %zu frames, %zu segments proposed%s\n", (long long)tsv.size(),
              int(tsv.count('\n')), lastS + 0.5, curve.curve.positions.size(), segments,
              curve.Ok() ? "" : qPrintable(QStringLiteral(" (refused: %1)").arg(curve.error)));
  Print("1 MiB of cues read and made into the curve", read, 0);
  Print("its proposal (the window's thread)", proposal, 0);

  CuesJob far = job;
  far.path = dir.filePath("far.dat");
  WriteRaw(far.path, "MohoSwitch1\n1 rest\n10000000 AI\n");
  Figures refused;
  for (int run = 0; run < 5; ++run) refused.Time([&] { curve = MakeCuesCurve(far); });
  std::printf("papagayo frame 10,000,000: %s\n", curve.Ok() ? "read" : "refused");
  Print("refused", refused, 0);

  const QString song = dir.filePath("song.mp3");
  if (Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=44100", "-t", "300", "-c:a", "libmp3lame", "-b:a",
              "128k", song})) {
    Figures length, decode;
    qint64 ms = 0;
    for (int run = 0; run < 3; ++run) {
      length.Time([&] {
        CMediaLength l;
        QEventLoop loop;
        QObject::connect(&l, &CMediaLength::Known, &loop, &QEventLoop::quit);
        l.Start(song);
        loop.exec();
        ms = l.LengthMs();
      });
      decode.Time([&] { DecodeMono(song, VoiceMouth::kSampleRate); });
    }
    std::printf("5-minute mp3: length %lld ms\n", (long long)ms);
    Print("its length found", length, 0);
    Print("decoded whole, for comparison", decode, 0);
  } else {
    std::printf("ffmpeg did not make the mp3: no figure for the medium's length\n");
  }
  std::printf("resident memory: %lld KiB at the start, %lld KiB at the end\n", (long long)startKiB,
              (long long)ResidentKiB());
  return 0;
}
