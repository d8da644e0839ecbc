// Playback timing at the board: rows of 120 ms alternating an unchanged pose
// (3 bytes, 3 ms on a 9600 baud line) and a move of all 16 channels with rate
// codes (51 bytes, 53 ms), played into a pseudo-terminal with music alongside
// (a stand-in medium). A reader thread timestamps each message as it comes
// off the pseudo-terminal, which takes bytes at once; the moment a real 9600
// baud line would deliver its end byte is modelled from there (bytes queue
// behind those still on the line). Played twice in the same run: with the
// rows written early by their line time, and without (each row written when
// due). For each: the error of every end byte against the ideal grid (the
// first row's end byte, then 120 ms apart): median, 99th percentile,
// largest; the error of each write against its planned write time; the rows
// skipped to stay with the music; the music's start against the board's
// first move. With a music file named, the Qt media service plays it, and the
// music's real start (from its position at the end) is set against the
// board's grid. Last, the pseudo-terminal alone, without the program: the
// same messages written from a plain thread with the same idle gap between
// them, so that the part of the error that is this machine's own line can be
// told from the program's.
//
// Two more runs, with the compensation: the window's thread blocked for
// 500 ms three times during playback (a display server that stalls), and four
// busy processes on the machine's cores. Rows are written by the playback
// engine's own thread, so neither may move a row.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_playback [rows [music.mp3]]
#include "link/BoardWriter.h"
#include "link/LineTime.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/FakeMedia.h"
#include "support/Pty.h"
#include "support/Window.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
qint64 NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

constexpr int kStepMs = 120;
constexpr qint32 kBaud = 9600;
constexpr qint64 kMs = 1000000;

// One message as it came off the pseudo-terminal.
struct Message {
  qint64 firstByteNs;  // when its first byte was read
  int bytes;
};

// Reads the board's side of the line, one entry per message.
class Reader {
 public:
  explicit Reader(int fd) : m_thread([this, fd] { Run(fd); }) {}
  ~Reader() {
    m_quit = true;
    m_thread.join();
  }
  std::vector<Message> Take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Message> out;
    out.swap(m_messages);
    return out;
  }

 private:
  void Run(int fd) {
    // The reader notes arrivals on time on a busy machine too, where the
    // system allows it (the program's playback thread asks the same).
    sched_param sp{};
    sp.sched_priority = 30;
    ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &sp);
    qint64 start = 0;
    int length = 0;
    while (!m_quit) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const qint64 t = NowNs();
      unsigned char buf[512];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      for (ssize_t i = 0; i < n; ++i) {
        if (length++ == 0) start = t;
        if (buf[i] == 0xFF) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_messages.push_back({start, length});
          length = 0;
        }
      }
    }
  }
  std::atomic<bool> m_quit{false};
  std::mutex m_mutex;
  std::vector<Message> m_messages;
  std::thread m_thread;
};

struct Stats {
  double median, p99, largest;
};
Stats AbsStats(std::vector<double> v) {
  for (double& x : v) x = std::fabs(x);
  std::sort(v.begin(), v.end());
  if (v.empty()) return {0, 0, 0};
  auto pct = [&](double p) { return v[size_t(p * double(v.size() - 1))]; };
  return {pct(0.5), pct(0.99), v.back()};
}

enum class Load { None, WindowBlocked, BusyProcesses };

// Processes that only spin, `count` of them, ended when this goes.
class BusyProcesses {
 public:
  explicit BusyProcesses(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        for (volatile unsigned long n = 0;; n = n + 1) {
        }
      }
      if (pid > 0) m_pids.push_back(pid);
    }
  }
  ~BusyProcesses() {
    for (pid_t pid : m_pids) ::kill(pid, SIGKILL);
    for (pid_t pid : m_pids) ::waitpid(pid, nullptr, 0);
  }

 private:
  std::vector<pid_t> m_pids;
};

// One playback of `rows` slots; prints its figures. Returns the 99th percentile of the end-byte error.
double Run(QApplication& app, CTestWindow& w, Reader& reader, int rows, bool compensate, Load load = Load::None) {
  CPelmoraDlg& dlg = *w.dlg;
  CPlaybackEngine& engine = dlg.m_playback->Engine();
  // Playback from row 1 holds the medium, stopped or paused, at row 1's place: 0.
  const qint64 musicFromMs = 0;
  std::mutex writtenMutex;
  QList<WrittenRow> written;
  dlg.m_playback->compensateLine = compensate;
  dlg.m_playback->onRowWritten = [&](const WrittenRow& r) {
    std::lock_guard<std::mutex> lock(writtenMutex);
    written << r;
  };
  auto writtenCount = [&] {
    std::lock_guard<std::mutex> lock(writtenMutex);
    return int(written.size());
  };
  std::atomic<qint64> musicStartedNs{-1};
  const QMetaObject::Connection music = QObject::connect(&engine, &CPlaybackEngine::MusicDue, &engine, [&] {
    if (musicStartedNs < 0) musicStartedNs = engine.NowNs();
  }, Qt::DirectConnection);
  Pose centre;
  centre.fill(125);
  dlg.m_writer->Reset(centre);
  dlg.m_listRecords->SetSelectionMark(0);
  std::unique_ptr<BusyProcesses> busy;
  if (load == Load::BusyProcesses) busy = std::make_unique<BusyProcesses>(4);
  QThread::msleep(100);
  reader.Take();

  dlg.OnCommand(1041);  // automatic playback from row 1
  QTimer poll;
  qint64 musicOriginNs = -1;  // on the schedule's clock, from the medium's position at the end
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (writtenCount() + engine.SkippedRows() >= rows) {
      const qint64 position = dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION);
      if (position > 0) musicOriginNs = engine.NowNs() - (position - musicFromMs) * kMs;
      dlg.OnCommand(1041);
      app.quit();
    }
  });
  poll.start(50);
  // The window's thread held for 500 ms, three times.
  QList<QTimer*> stalls;
  if (load == Load::WindowBlocked)
    for (int at : {1000, 3000, 5000}) {
      auto* t = new QTimer;
      t->setSingleShot(true);
      QObject::connect(t, &QTimer::timeout, [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
      t->start(at);
      stalls << t;
    }
  QTimer limit;  // this run's own, so that it cannot end the next
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &app, [&] { app.quit(); });
  limit.start(rows * kStepMs + 20000);
  app.exec();
  qDeleteAll(stalls);
  if (dlg.m_playback->IsPlaying()) dlg.OnCommand(1041);
  busy.reset();
  QThread::msleep(300);
  const std::vector<Message> got = reader.Take();
  dlg.m_playback->onRowWritten = nullptr;
  QObject::disconnect(music);
  const qint64 start = engine.StartNs();  // the schedule's clock, on ours
  struct {
    int skippedRows;
    qint64 musicStartedNs, musicShiftNs;
  } timing{engine.SkippedRows(), musicStartedNs, engine.MusicShiftNs()};
  const char* what = load == Load::WindowBlocked ? "the window's thread BLOCKED 3 x 500 ms, "
                     : load == Load::BusyProcesses ? "FOUR BUSY PROCESSES, "
                                                   : "";

  std::printf("\n%s%s: %d rows written, %d skipped to stay with the music, %zu messages on the line\n", what,
              compensate ? "WITH the compensation (rows written early by their line time)"
                         : "WITHOUT the compensation (rows written when due)",
              int(written.size()), timing.skippedRows, got.size());
  if (written.isEmpty() || got.size() < size_t(written.size())) {
    std::printf("  fewer messages than rows written: no figures\n");
    return -1;
  }
  // The ideal grid: the first row written when planned, its end byte after
  // its line time, then every 120 ms; moved with the music when the program
  // found the music to have started late.
  const qint64 firstLine = compensate ? 0 : LineTimeNs(written[0].bytes, kBaud);
  auto ideal = [&](int i) { return start + written[i].dueNs + firstLine; };
  std::vector<double> endErr, endErrShort, endErrLong, writeErr, ownWriteErr;
  qint64 lineFree = 0;
  for (int i = 0; i < written.size(); ++i) {
    const Message& m = got[size_t(i)];
    const qint64 end = std::max(m.firstByteNs, lineFree) + LineTimeNs(m.bytes, kBaud);
    lineFree = end;
    const double err = double(end - ideal(i)) / 1e6;
    endErr.push_back(err);
    (m.bytes <= 3 ? endErrShort : endErrLong).push_back(err);
    writeErr.push_back(double(m.firstByteNs - (start + written[i].plannedWriteNs)) / 1e6);
    ownWriteErr.push_back(double(written[i].writeNs - written[i].plannedWriteNs) / 1e6);
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const Stats e = AbsStats(endErr), wr = AbsStats(writeErr), own = AbsStats(ownWriteErr);
  std::printf("  end byte against the ideal grid: median %.3f ms, 99th percentile %.3f ms, largest %.3f ms\n", e.median,
              e.p99, e.largest);
  std::printf("  signed median: 3-byte rows %+.3f ms, 51-byte rows %+.3f ms; last row %+.3f ms\n",
              median(endErrShort), median(endErrLong), endErr.back());
  std::printf("  write against its planned time: median %.3f ms, 99th percentile %.3f ms, largest %.3f ms\n",
              wr.median, wr.p99, wr.largest);
  std::printf("    the program's own record of it: median %.3f ms, 99th percentile %.3f ms, largest %.3f ms\n",
              own.median, own.p99, own.largest);
  if (timing.musicStartedNs >= 0) {
    const double board = double(got[0].firstByteNs + LineTimeNs(got[0].bytes, kBaud) - start);
    std::printf("  music start command against the board's first move: %+.3f ms\n",
                (double(timing.musicStartedNs) - board) / 1e6);
  }
  if (musicOriginNs >= 0) {
    const WrittenRow& last = written.last();
    const qint64 gridOrigin =
        last.dueNs + firstLine - qint64(written.size() - 1 + last.skippedBefore) * kStepMs * kMs;
    std::printf("  the music's real start (from its position) against the board's grid: %+.3f ms "
                "(it started %.3f ms after its command; the rows moved by %+.3f ms)\n",
                double(musicOriginNs - gridOrigin) / 1e6, double(musicOriginNs - timing.musicStartedNs) / 1e6,
                double(timing.musicShiftNs) / 1e6);
  }
  return e.p99;
}
// The pseudo-terminal alone: `count` messages alternating 3 and 51 bytes,
// each written after `gapMs` of quiet, read by the same reader. Prints how
// long the write call took and how long after its start the reader had it.
void PtyAlone(int count, int gapMs) {
  CPty pty;
  Reader reader(pty.MasterFd());
  QByteArray shortMsg("\x02\x06\xff", 3), longMsg(51, '\x64');
  longMsg[0] = 2;
  longMsg[50] = char(0xFF);
  std::vector<qint64> starts;
  std::vector<double> call;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    const QByteArray& m = i % 2 ? longMsg : shortMsg;
    const qint64 t = NowNs();
    if (::write(pty.SlaveFd(), m.constData(), size_t(m.size())) != m.size()) break;
    call.push_back(double(NowNs() - t) / 1e6);
    starts.push_back(t);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::vector<Message> got = reader.Take();
  std::vector<double> arrival;
  for (size_t i = 0; i < got.size() && i < starts.size(); ++i) arrival.push_back(double(got[i].firstByteNs - starts[i]) / 1e6);
  const Stats c = AbsStats(call), a = AbsStats(arrival);
  std::printf("\nthe pseudo-terminal alone (%d messages, %d ms apart, no program): write call median %.3f ms, "
              "99th percentile %.3f ms, largest %.3f ms; read by the reader after median %.3f ms, 99th percentile "
              "%.3f ms, largest %.3f ms\n",
              int(starts.size()), gapMs, c.median, c.p99, c.largest, a.median, a.p99, a.largest);
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::max(4, atoi(argv[1])) : 500;

  const QString music = argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString();

  CTestWindow w;
  CFakeMedia* fake = nullptr;
  if (music.isEmpty()) w.options.mediaFactory = CFakeMedia::Factory(&fake);
  if (!w.Start()) {
    std::fprintf(stderr, "window did not start\n");
    return 1;
  }
  // Pairs of rows: all 16 channels to 100 (or 140), then the same pose again.
  for (int i = 0; i < rows; ++i) {
    const int p = (i / 2) % 2 ? 140 : 100;
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, kStepMs);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, p);
    g_recordset.Update();
  }
  w.dlg->m_listRecords->DeleteAllItems();
  w.dlg->FillRecordList();
  // Music alongside: a medium chosen, played by the playback's toggle.
  if (fake) fake->lengths[QStringLiteral("/m/music.mp3")] = 3600000;
  w.ui.fileAnswers.push_back({music.isEmpty() ? QStringLiteral("/m/music.mp3") : music});
  w.dlg->OnCommand(1113);
  w.pty.Drain();
  Reader reader(w.pty.MasterFd());

  std::printf("playback of %d rows of %d ms (%.1f s), alternating 3-byte and 51-byte rows, at %d baud; music: %s\n",
              rows, kStepMs, rows * kStepMs / 1000.0, kBaud,
              music.isEmpty() ? "a stand-in" : music.toLocal8Bit().constData());
  const double with = Run(app, w, reader, rows, true);
  const double without = Run(app, w, reader, rows, false);
  const double blocked = Run(app, w, reader, rows, true, Load::WindowBlocked);
  const double busy = Run(app, w, reader, rows, true, Load::BusyProcesses);
  // The gap a row's write follows: most of a 120 ms step is quiet on the line's side.
  PtyAlone(300, 60);
  std::printf("\ntarget: 99th percentile of the end-byte error within 2 ms with the compensation: %s "
              "(%.3f ms; without: %.3f ms)\n",
              with >= 0 && with <= 2.0 ? "met" : "NOT met", with, without);
  std::printf("target: within 2 ms with the window's thread blocked: %s (%.3f ms); with four busy processes: %s "
              "(%.3f ms)\n",
              blocked >= 0 && blocked <= 2.0 ? "met" : "NOT met", blocked, busy >= 0 && busy <= 2.0 ? "met" : "NOT met",
              busy);
  return 0;
}
