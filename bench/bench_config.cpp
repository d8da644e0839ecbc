// Prints what the channel settings cost on this machine: building the default
// config.ini, reading all 16 channels (one load, as the window does, and one
// load per key, as the single-key reads do), one "修改" (one safe
// replacement of the 80-line file), and reading files config.ini must not
// be: the largest one read (1 MiB), a 50 MB one, a pipe and a link to
// /dev/zero, with the process's peak memory after each.
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
template <typename F>
void Measure(const char* what, int rounds, F&& f) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i) f(i);
  const double ms = double(t.nsecsElapsed()) / 1e6 / rounds;
  std::printf("%-48s %10.3f ms each (%d rounds)\n", what, ms, rounds);
}

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// All 16 channels, each key read through its own load of the file.
long ReadPerKey(CIniFile& ini) {
  long sum = 0;
  for (int k = 1; k <= kChannelCount; ++k) {
    const QString s = ChannelSection(k);
    sum += ini.GetString(s, Str::Name(Str::kKeyName), QString()).size();
    sum += ini.GetInt(s, Str::Name(Str::kKeyMaxLimit), 0) + ini.GetInt(s, Str::Name(Str::kKeyMinLimit), 0) +
           ini.GetInt(s, Str::Name(Str::kKeyCentre), 0);
  }
  return sum;
}

long ReadAll(CIniFile& ini) {
  long sum = 0;
  for (const ChannelConfig& c : ReadAllChannelConfigs(ini).channels) sum += c.centre;
  return sum;
}

// A config.ini of `bytes` bytes: the default file, then padding lines.
void WriteLarge(const QString& path, qint64 bytes) {
  WriteDefaultConfig(path);
  QFile f(path);
  if (!f.open(QIODevice::Append)) return;
  const QByteArray line(63, 'x');
  while (f.size() + 65 <= bytes) f.write(line + "\r\n");
  if (f.size() < bytes) f.write(QByteArray(bytes - f.size(), '\n'));
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath("config.ini");
  std::printf("folder: %s\n", qPrintable(dir.path()));

  Measure("default config.ini (one write)", 20, [&](int) { WriteDefaultConfig(path); });

  CIniFile ini;
  ini.SetFileName(path);
  long sum = 0;
  Measure("read 16 channels (one load)", 200, [&](int) { sum += ReadAll(ini); });
  Measure("read 16 channels (64 single-key loads)", 200, [&](int) { sum += ReadPerKey(ini); });

  ChannelConfig c = DefaultChannelConfig(7);
  Measure("write one channel (one replacement)", 100, [&](int i) {
    c.centre = 100 + i % 50;
    WriteChannelConfig(ini, ChannelSection(7), c);
  });

  std::printf("peak memory so far: %ld KiB\n", PeakKiB());
  const QString big = dir.filePath("big.ini");
  WriteLarge(big, kMaxIniFileBytes);
  ini.SetFileName(big);
  Measure("read 16 channels, 1 MiB file (one load)", 20, [&](int) { sum += ReadAll(ini); });
  std::printf("peak memory: %ld KiB\n", PeakKiB());
  Measure("read 16 channels, 1 MiB file (64 loads)", 3, [&](int) { sum += ReadPerKey(ini); });
  std::printf("peak memory: %ld KiB\n", PeakKiB());

  const QString huge = dir.filePath("huge.ini");
  WriteLarge(huge, 50 * 1000 * 1000);
  ini.SetFileName(huge);
  Measure("read 16 channels, 50 MB file (refused)", 20, [&](int) { sum += ReadAll(ini); });
  std::printf("peak memory: %ld KiB\n", PeakKiB());
  QFile::remove(huge);

  const QString fifo = dir.filePath("fifo.ini");
  mkfifo(QFile::encodeName(fifo).constData(), 0600);
  ini.SetFileName(fifo);
  Measure("read 16 channels, a pipe (refused)", 20, [&](int) { sum += ReadAll(ini); });

  const QString zero = dir.filePath("zero.ini");
  QFile::link("/dev/zero", zero);
  ini.SetFileName(zero);
  Measure("read 16 channels, link to /dev/zero (refused)", 20, [&](int) { sum += ReadAll(ini); });
  std::printf("peak memory: %ld KiB\n", PeakKiB());
  std::printf("(checksum %ld)\n", sum);
  return 0;
}
