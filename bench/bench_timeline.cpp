// Prints what the timeline costs: decoding the waveform of a 5-minute mp3
// (made with ffmpeg, 128 kb/s), and one repaint of the timeline's lanes with
// 10,000 rows and that waveform at full zoom-out and at full zoom-in.
// Targets: a decode within 2 s; a repaint within 8 ms.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_timeline
#include "BenchSupport.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/WaveformDecoder.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <ctime>
#include <string>

namespace {

// CPU time of this thread, ms: what a paint costs apart from other programs
// sharing the machine (wall time is printed too).
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

bool MakeSong(const QString& path) {
  QProcess p;
  // A tone whose loudness swells and falls, so that every peak differs.
  p.start(QStringLiteral("ffmpeg"),
          {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
           "aevalsrc=0.4*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*0.5*t)):s=44100", "-t", "300", "-c:a", "libmp3lame",
           "-b:a", "128k", path});
  return p.waitForFinished(300000) && p.exitCode() == 0;
}

// Decodes `path` once; returns the wall time in ms, or -1 on failure.
double DecodeOnce(const QString& path, std::vector<quint16>* peaks) {
  CWaveformDecoder decoder;
  QEventLoop loop;
  bool ok = false;
  QObject::connect(&decoder, &CWaveformDecoder::Finished, &loop, [&](bool audio) {
    ok = audio;
    loop.quit();
  });
  QObject::connect(&decoder, &CWaveformDecoder::Failed, &loop, [&] { loop.quit(); });
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  QElapsedTimer t;
  t.start();
  decoder.Start(path);
  loop.exec();
  const double ms = t.nsecsElapsed() / 1e6;
  if (peaks) *peaks = decoder.Peaks();
  return ok ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString song = dir.filePath("song.mp3");
  if (!MakeSong(song)) {
    std::printf("ffmpeg could not make the 5-minute mp3\n");
    return 1;
  }

  Figures decode;
  std::vector<quint16> peaks;
  DecodeOnce(song, nullptr);  // the media framework's first use builds its caches
  for (int i = 0; i < 5; ++i) {
    const double ms = DecodeOnce(song, &peaks);
    if (ms < 0) {
      std::printf("the mp3 could not be decoded\n");
      return 1;
    }
    decode.ms.push_back(ms);
  }
  std::printf("waveform peaks: %zu (one per 20 ms of %.1f s)\n", peaks.size(), peaks.size() * 0.02);
  Print("decode the waveform of a 5-minute mp3", decode, 2000);

  // Reading the rows of a 10,000-row sequence, as the timeline does after
  // every change of rows while it is shown.
  {
    const QString seq = dir.filePath("seq.mdb");
    MakeBenchSequence(seq, 10000);
    OpenSequenceDatabase(seq);
    Figures read;
    for (int i = 0; i < 20; ++i) read.Time([] { (void)ReadTimelineRows(g_recordset); });
    Print("read 10,000 rows for the timeline", read, 0);
    CloseSequenceDatabase();
  }

  // 10,000 rows of 120 to 900 ms, every seventh with a move the board
  // cannot make, their media times within the song.
  std::vector<TimelineRow> rows;
  for (int i = 0; i < 10000; ++i) rows.push_back({120 + (i * 37) % 40 * 20, i * 30, i % 7 == 0});
  CTimelineView view(nullptr);
  view.resize(1366, 300);
  view.SetRows(rows);
  view.SetWave(&peaks, QString());
  view.SetGrid(BeatGrid{120, 0});
  view.SetSelected(300);
  view.SetPlayhead(150000, false);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) std::printf("the view was not shown\n");
  std::printf("rows: %d, %.0f s of blocks; lanes %d px wide\n", view.Blocks().Count(),
              view.Blocks().TotalEnd() / 1000.0, view.LaneWidth());

  struct Zoom {
    const char* what;
    double msPerPx;  // 0: full zoom-out
  };
  for (const Zoom& z : {Zoom{"repaint, full zoom-out (wall)", 0}, Zoom{"repaint, full zoom-in (wall)", kMinMsPerPx}}) {
    if (z.msPerPx == 0)
      view.ZoomAll();
    else
      view.SetScale(TimelineScale{z.msPerPx, 150000 - 300});  // in the middle of the music
    std::printf("%s: %.1f ms per pixel\n", z.what, view.Scale().msPerPx);
    Figures wall, cpu;
    for (int i = 0; i < 50; ++i) {
      const double c0 = CpuMs();
      wall.Time([&] { view.repaint(); });
      cpu.ms.push_back(CpuMs() - c0);
    }
    Print(z.what, wall, 8);
    // What was painted, for a look: PELMORA_BENCH_SHOT=/tmp/x (x-0.png, x-1.png).
    if (qEnvironmentVariableIsSet("PELMORA_BENCH_SHOT"))
      view.grab().save(qEnvironmentVariable("PELMORA_BENCH_SHOT") + (z.msPerPx == 0 ? "-0.png" : "-1.png"));
    std::string cpuWhat = std::string(z.what, std::strlen(z.what) - 6) + "(cpu)";
    Print(cpuWhat.c_str(), cpu, 8);
  }
  return 0;
}
