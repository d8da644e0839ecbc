// Prints what the channel settings cost on this machine: building the default
// config.ini (64 safe rewrites), reading all 16 channels (64 reloads), and one
// "修改" (four safe rewrites of the 80-line file).
#include "config/ChannelConfig.h"
#include "config/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
template <typename F>
void Measure(const char* what, int rounds, F&& f) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i) f(i);
  const double ms = double(t.nsecsElapsed()) / 1e6 / rounds;
  std::printf("%-44s %9.3f ms each (%d rounds)\n", what, ms, rounds);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath("config.ini");
  std::printf("folder: %s\n", qPrintable(dir.path()));

  Measure("default config.ini (64 rewrites)", 20, [&](int) { WriteDefaultConfig(path); });

  CIniFile ini;
  ini.SetFileName(path);
  long sum = 0;
  Measure("read 16 channels (64 reloads)", 200, [&](int) {
    for (int k = 1; k <= kChannelCount; ++k) sum += ReadChannelConfig(ini, ChannelSection(k)).centre;
  });

  ChannelConfig c = DefaultChannelConfig(7);
  Measure("write one channel (4 rewrites)", 100, [&](int i) {
    c.centre = 100 + i % 50;
    WriteChannelConfig(ini, ChannelSection(7), c);
  });
  std::printf("(checksum %ld)\n", sum);
  return 0;
}
