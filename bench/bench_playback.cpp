// Playback timing: 500 rows of 120 ms (one minute) played into a
// pseudo-terminal; a reader thread timestamps each message as it arrives.
// Prints each row's error against its ideal time (10 ms after the start, then
// 120 ms apart): the median, the 99th percentile and the largest, and the
// drift of the last row.
//
//   QT_QPA_PLATFORM=offscreen build-*/bench/bench_playback [rows]
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Window.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
qint64 NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::max(2, atoi(argv[1])) : 500;
  constexpr int kStepMs = 120;

  CTestWindow w;
  if (!w.Start()) {
    std::fprintf(stderr, "window did not start\n");
    return 1;
  }
  // Rows that alternate channel 1 between two positions, so every message carries an item.
  for (int i = 0; i < rows; ++i) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, kStepMs);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, k == 0 ? (i % 2 ? 100 : 150) : 125);
    g_recordset.Update();
  }
  w.dlg->m_listRecords->DeleteAllItems();
  w.dlg->FillRecordList();
  w.dlg->m_listRecords->SetSelectionMark(0);
  w.pty.Drain();

  // The reader: one timestamp per end-of-message byte.
  std::vector<qint64> arrivals;
  arrivals.reserve(size_t(rows));
  std::atomic<int> received{0};
  std::atomic<bool> quit{false};
  std::thread reader([&] {
    const int fd = w.pty.MasterFd();
    while (!quit && received < rows) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const qint64 t = NowNs();
      char buf[512];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      for (ssize_t i = 0; i < n && received < rows; ++i)
        if (quint8(buf[i]) == 0xFF) {
          arrivals.push_back(t);
          ++received;
        }
    }
  });

  w.dlg->OnCommand(1041);  // automatic playback from row 1
  // The schedule's own anchor: the moment its clock started.
  const qint64 start = NowNs() - w.dlg->m_playClock.nsecsElapsed();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (received >= rows) {
      w.dlg->OnCommand(1041);
      app.quit();
    }
  });
  poll.start(50);
  QTimer::singleShot((rows * kStepMs) + 10000, &app, [&] { app.quit(); });
  app.exec();
  quit = true;
  reader.join();
  if (int(arrivals.size()) < rows) {
    std::fprintf(stderr, "only %zu of %d messages arrived\n", arrivals.size(), rows);
    return 1;
  }

  std::vector<double> errMs, absMs;
  double minGap = 1e9, maxGap = 0;
  for (int i = 0; i < rows; ++i) {
    const qint64 ideal = start + 10'000'000LL + qint64(i) * kStepMs * 1'000'000LL;
    errMs.push_back((arrivals[size_t(i)] - ideal) / 1e6);
    absMs.push_back(std::fabs(errMs.back()));
    if (i > 0) {
      const double gap = (arrivals[size_t(i)] - arrivals[size_t(i - 1)]) / 1e6;
      minGap = std::min(minGap, gap);
      maxGap = std::max(maxGap, gap);
    }
  }
  std::vector<double> sorted = absMs;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double p) { return sorted[size_t(p * (sorted.size() - 1))]; };
  const double drift = errMs.back();
  std::printf("playback of %d rows of %d ms (%.1f s) into a pseudo-terminal\n", rows, kStepMs,
              rows * kStepMs / 1000.0);
  std::printf("error of a row against its ideal time: median %.3f ms, 99th percentile %.3f ms, largest %.3f ms\n",
              pct(0.5), pct(0.99), sorted.back());
  std::printf("drift of the last row: %+.3f ms\n", drift);
  std::printf("gap between rows: shortest %.3f ms, longest %.3f ms\n", minGap, maxGap);
  std::printf("targets: 99th percentile within 2 ms: %s; last-row drift within 2 ms: %s\n",
              pct(0.99) <= 2.0 ? "met" : "NOT met", std::fabs(drift) <= 2.0 ? "met" : "NOT met");
  return 0;
}
