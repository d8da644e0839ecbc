// Live control latency: the time from a slider's change to its direct
// position message arriving on the other end of a pseudo-terminal, at the
// default 5 ms polling period. Prints the median and the 99th percentile.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_live_latency [samples]
#include "support/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const int samples = argc > 1 ? atoi(argv[1]) : 1000;
  CTestWindow w;
  if (!w.Start()) {
    std::fprintf(stderr, "window did not start\n");
    return 1;
  }
  w.dlg->OnCommand(1003);  // live control on, 5 ms
  std::vector<double> latencyMs;
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < samples; ++i) {
    // Let a random part of the period pass first, as an operator's hand would.
    const qint64 waitUntil = clock.nsecsElapsed() + (i * 1237 % 5000) * 1000;
    while (clock.nsecsElapsed() < waitUntil) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QSlider* s = w.dlg->m_sliderCh[size_t(i % 16)];
    s->setValue(s->value() == 125 ? 10 + i % 100 : 125);  // always a change
    const qint64 t0 = clock.nsecsElapsed();
    QByteArray got;
    while (got.size() < 4 && clock.nsecsElapsed() - t0 < 2'000'000'000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      char buf[64];
      const ssize_t n = ::read(w.pty.MasterFd(), buf, sizeof buf);
      if (n > 0) got.append(buf, int(n));
    }
    latencyMs.push_back((clock.nsecsElapsed() - t0) / 1e6);
  }
  std::sort(latencyMs.begin(), latencyMs.end());
  auto pct = [&](double p) { return latencyMs[size_t(p * (latencyMs.size() - 1))]; };
  std::printf("live control latency over %d slider changes (period 5 ms)\n", samples);
  std::printf("median %.2f ms, 99th percentile %.2f ms, max %.2f ms\n", pct(0.5), pct(0.99), latencyMs.back());
  std::printf("target: 99th percentile within 6 ms: %s\n", pct(0.99) <= 6.0 ? "met" : "NOT met");
  return 0;
}
