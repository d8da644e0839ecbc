// Prints what one repaint of the main window costs with the channel limits of
// config.ini from the defaults to the whole int range: the 16 channel sliders
// draw their tick marks (spaced by app/SliderTicks.h) in every repaint.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_slider_paint
#include "app/NotifySlider.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "support/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// CPU time of this thread, ms: what a paint costs apart from other programs
// sharing the machine (wall time is printed too).
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

struct Case {
  const char* what;
  int minLimit, maxLimit;
};

void Run(const Case& c, int rounds) {
  CTestWindow w;
  WriteDefaultConfig(w.Path("config.ini"));
  CIniFile ini;
  ini.SetFileName(w.Path("config.ini"));
  for (int k = 1; k <= kChannelCount; ++k) {
    ChannelConfig cfg = DefaultChannelConfig(k);
    cfg.minLimit = c.minLimit;
    cfg.maxLimit = c.maxLimit;
    cfg.centre = c.minLimit;
    WriteChannelConfig(ini, ChannelSection(k), cfg);
  }
  QElapsedTimer first;
  first.start();
  if (!w.Start()) {
    std::printf("%-22s the window did not start\n", c.what);
    return;
  }
  w.dlg->show();
  if (!QTest::qWaitForWindowExposed(w.dlg.get())) std::printf("the window was not exposed\n");
  (void)w.dlg->grab();
  const double firstMs = double(first.nsecsElapsed()) / 1e6;
  std::vector<double> window, windowCpu, slider, sliderCpu;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    double cpu = CpuMs();
    t.start();
    (void)w.dlg->grab();  // the whole window with every control, painted now
    window.push_back(double(t.nsecsElapsed()) / 1e6);
    windowCpu.push_back(CpuMs() - cpu);
    cpu = CpuMs();
    t.restart();
    (void)w.dlg->m_sliderCh[0]->grab();
    slider.push_back(double(t.nsecsElapsed()) / 1e6);
    sliderCpu.push_back(CpuMs() - cpu);
  }
  std::printf("%-18s tick every %9d | start + first paint %6.1f ms | window paint: median %5.2f ms"
              " (cpu %5.2f), max %6.2f ms (cpu %5.2f) | one slider: median %4.2f ms (cpu %4.2f), max %5.2f ms (cpu %4.2f)\n",
              c.what, w.dlg->m_sliderCh[0]->tickInterval(), firstMs, Median(window), Median(windowCpu),
              Max(window), Max(windowCpu), Median(slider), Median(sliderCpu), Max(slider), Max(sliderCpu));
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
  const Case cases[] = {
      {"0..250 (default)", 0, 250},
      {"0..10^8", 0, 100000000},
      {"-10^8..10^8", -100000000, 100000000},
      {"INT_MIN..0", INT_MIN, 0},
      {"INT_MIN..INT_MAX", INT_MIN, INT_MAX},
  };
  std::printf("%d repaints each, the window %s\n", rounds, "777 x 681 + menu bar, offscreen");
  for (const Case& c : cases) Run(c, rounds);
  // Once more in reverse, so that a trend over time shows apart from the range's cost.
  for (int i = int(std::size(cases)) - 1; i >= 0; --i) Run(cases[i], rounds);
  return 0;
}
