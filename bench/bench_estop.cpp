// The emergency stop's time at the board: from 急停 (its menu command, as F12
// triggers it) in the middle of playback until the hold message's last byte
// reaches a board on a 9600-baud line (the pseudo-terminal's bytes timed by
// their arrival). Prints the median and the maximum, and what is left of them
// less the hold's own line time (the bound is 20 ms plus that line time).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_estop [samples]
#include "BenchSupport.h"
#include "link/LineTime.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "support/LineWatch.h"
#include "support/Window.h"

#include <QAction>
#include <QApplication>

namespace {
void Pump(qint64 untilNs) {
  while (CLineWatch::NowNs() < untilNs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const int samples = argc > 1 ? atoi(argv[1]) : 12;
  CTestWindow w;
  if (!w.Start()) {
    std::fprintf(stderr, "window did not start\n");
    return 1;
  }
  // Every channel moving over 5 s, back and forth.
  for (int i = 0; i < 2; ++i) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, 5000);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, i == 0 ? 0 : 250);
    g_recordset.Update();
  }
  w.dlg->m_listRecords->DeleteAllItems();
  w.dlg->FillRecordList();
  QAction* estop = w.dlg->MenuAction(ID_EMERGENCY_STOP);
  Figures atBoard, lessLine;
  const double holdLineMs = LineTimeNs(35, 9600) / 1e6;
  for (int i = 0; i < samples; ++i) {
    w.dlg->m_listRecords->SetSelectionMark(0);
    CLineWatch watch(w.pty.MasterFd());
    w.dlg->OnCommand(1041);  // 自动播放
    if (!watch.WaitForEnds(1)) return 1;
    // Some way into the move, a little further each time.
    Pump(watch.EndsNs()[0] + (300 + 197 * i) * qint64(1000000));
    const size_t before = watch.EndsNs().size();
    const qint64 t0 = CLineWatch::NowNs();
    estop->trigger();
    if (!watch.WaitForEnds(int(before) + 1)) return 1;
    const double ms = (watch.EndsNs().back() - t0) / 1e6;
    atBoard.ms.push_back(ms);
    lessLine.ms.push_back(ms - holdLineMs);
    watch.Stop();
  }
  std::printf("hold message: 35 bytes, %.2f ms on the line at 9600 baud\n", holdLineMs);
  Print("e-stop command to the hold at the board", atBoard, 20 + holdLineMs);
  Print("  less the hold's line time", lessLine, 20);
  return 0;
}
