// Reconnection latency: the time from a lost board's device path coming back
// to the first byte arriving there, live control on. Prints the median and
// the worst of the cycles, for a path whose folder changes as it comes back
// (a link put back, an adapter's node made again: seen at once) and for one
// whose folder does not (a link to a link elsewhere: only the once-a-second
// watch finds it).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_reconnect [cycles]
#include "link/MSComm.h"
#include "support/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {
// Waits, running the event loop, until `done` or `ms` passed.
bool Await(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// One scenario: the program opens `outer`; each cycle `inner` is pointed at a new board.
bool Run(const char* title, bool throughOtherFolder, int cycles) {
  CTestWindow w;
  QDir(w.dir.path()).mkdir(QStringLiteral("elsewhere"));
  const QString inner = throughOtherFolder ? w.Path(QStringLiteral("elsewhere/board")) : w.Path(QStringLiteral("board"));
  const QString outer = w.Path(QStringLiteral("board"));
  PointLink(inner, w.pty.SlavePath());
  if (throughOtherFolder) PointLink(w.Path(QStringLiteral("link")), inner);
  w.options.portDevice = throughOtherFolder ? w.Path(QStringLiteral("link")) : outer;
  if (!w.Start()) {
    std::fprintf(stderr, "window did not start\n");
    return false;
  }
  w.dlg->OnCommand(1003);  // live control: every channel goes out again after a return
  std::unique_ptr<CPty> board;
  CPty* current = &w.pty;
  std::vector<double> ms;
  for (int i = 0; i < cycles; ++i) {
    current->CloseSlave();
    current->CloseMaster();
    if (!Await([&] { return !w.dlg->m_comm->GetPortOpen(); }, 10000)) return false;
    auto next = std::make_unique<CPty>();
    QElapsedTimer t;
    PointLink(inner, next->SlavePath());
    t.start();
    char byte;
    if (!Await([&] { return ::read(next->MasterFd(), &byte, 1) == 1; }, 10000)) {
      std::fprintf(stderr, "cycle %d: no byte within 10 s\n", i);
      return false;
    }
    ms.push_back(t.nsecsElapsed() / 1e6);
    board = std::move(next);
    current = board.get();
    Await([] { return false; }, 100);  // the rest of the channels go out
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.1f ms, worst %.1f ms over %d cycles (target under 1500 ms: %s)\n", title,
              ms[ms.size() / 2], ms.back(), cycles, ms.back() < 1500 ? "met" : "NOT met");
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const int cycles = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  std::printf("time from the device path coming back to the first byte arriving there\n");
  const bool ok = Run("link put back in its folder", false, cycles) &&
                  Run("path behind a link in another folder (the once-a-second watch)", true, cycles);
  return ok ? 0 : 1;
}
