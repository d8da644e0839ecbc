// Prints what the channel lanes cost: one repaint of the timeline with 16
// channel lanes and 10,000 rows at full zoom-out and at full zoom-in (wall
// and CPU time of the lanes' widget), and baking 10,000 eased rows into
// sub-moves for export. Targets: a repaint within 8 ms; baking within 200 ms.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_lanes
#include "BenchSupport.h"
#include "sequence/EasedRows.h"
#include "timeline/ChannelLanes.h"
#include "timeline/TimelineView.h"

#include <QApplication>
#include <QtTest>

#include <ctime>

namespace {
// CPU time of this thread, ms: what the work costs apart from other programs
// sharing the machine (the wall time is printed too).
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // 10,000 rows of 120 to 900 ms; every channel moves, every seventh row too fast.
  std::vector<TimelineRow> rows;
  for (int i = 0; i < 10000; ++i) {
    TimelineRow r;
    r.stepTime = 120 + (i * 37) % 40 * 20;
    r.totalTime = i * 30;
    for (int k = 0; k < 16; ++k) r.pose[size_t(k)] = (i * 7 + k * 13) % 251;
    if (i % 7 == 0) r.pose[0] = i % 2 ? 0 : 250;
    rows.push_back(r);
  }
  CTimelineView view(nullptr);
  view.resize(1366, 760);
  view.SetRows(rows);
  view.SetGrid(BeatGrid{120, 0});
  view.SetSelected(300);
  view.SetPlayhead(150000, false);
  CChannelLanes* lanes = view.ChannelLanes();
  LaneSettings s;
  s.laneHeight = 24;
  lanes->SetSettings(s);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) std::printf("the view was not shown\n");
  std::printf("rows: %d, %.0f s; lanes %d x %d px, %zu lanes of %d px\n", view.Blocks().Count(),
              view.Blocks().TotalEnd() / 1000.0, lanes->width(), lanes->height(), lanes->Shown().size(),
              lanes->LaneHeight());
  for (double msPerPx : {0.0, kMinMsPerPx}) {
    if (msPerPx == 0)
      view.ZoomAll();
    else
      view.SetScale(TimelineScale{msPerPx, 150000 - 300});
    const char* zoom = msPerPx == 0 ? "full zoom-out" : "full zoom-in";
    std::printf("%s: %.1f ms per pixel\n", zoom, view.Scale().msPerPx);
    Figures lane, laneCpu;
    for (int i = 0; i < 50; ++i) {
      const double c0 = CpuMs();
      lane.Time([&] { lanes->repaint(); });
      laneCpu.ms.push_back(CpuMs() - c0);
    }
    Print(qPrintable(QStringLiteral("  the same, cpu time, %1").arg(zoom)), laneCpu, 8);
    Print(qPrintable(QStringLiteral("repaint 16 channel lanes, %1").arg(zoom)), lane, 8);
    if (qEnvironmentVariableIsSet("PELMORA_BENCH_SHOT"))
      view.grab().save(qEnvironmentVariable("PELMORA_BENCH_SHOT") + (msPerPx == 0 ? "-0.png" : "-1.png"));
  }
  // Working the paths out again after a change of rows.
  Figures paths;
  for (int i = 0; i < 10; ++i) paths.Time([&] { lanes->RowsChanged(); });
  Print("work out 16 paths of 10,000 rows", paths, 0);

  // Baking 10,000 eased rows (every ease in turn, 4 channels moving) for export.
  std::vector<EasedRow> eased;
  for (int i = 0; i < 10000; ++i) {
    EasedRow r;
    r.stepTime = 200 + (i * 37) % 40 * 20;
    r.pose.fill(125);
    for (int k = 0; k < 4; ++k) r.pose[size_t(k)] = i % 2 ? 60 + 10 * k : 190 - 10 * k;
    r.ease = Ease(i % kEaseCount);
    eased.push_back(r);
  }
  Pose before;
  before.fill(125);
  Figures bake, bakeCpu;
  size_t out = 0, coarse = 0;
  for (int i = 0; i < 5; ++i) {
    const double c0 = CpuMs();
    bake.Time([&] {
      const BakeResult b = Bake(before, eased);
      out = b.rows.size();
      coarse = size_t(std::count(b.coarse.begin(), b.coarse.end(), true));
    });
    bakeCpu.ms.push_back(CpuMs() - c0);
  }
  Print("  the same, cpu time", bakeCpu, 200);
  std::printf("baked: %zu rows to %zu for the board, %zu coarse\n", eased.size(), out, coarse);
  Print("bake 10,000 eased rows", bake, 200);
  return 0;
}
