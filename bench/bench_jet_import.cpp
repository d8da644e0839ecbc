// Prints how long converting a 10,000-row legacy Jet sequence file takes, for
// a Jet 4 and a Jet 3 file: in place as 载入 and start-up do (read by the
// helper, new file built, flushed and renamed, backup made) and as
// "pelmora --import" does, and the reading alone through the helper and in
// this process; wall time and CPU time (this process and the helper). Target:
// a whole conversion within 500 ms.
#include "legacy/JetConvert.h"
#include "legacy/JetReadProcess.h"
#include "legacy/JetReader.h"
#include "support/Files.h"
#include "support/JetWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {
constexpr int kRows = 10000;
constexpr int kRuns = 9;

// CPU time of this process and its finished children (the helper), in ms:
// on a machine loaded by other work the wall time is mostly waiting.
double CpuMs() {
  double ms = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    struct rusage u {};
    ::getrusage(who, &u);
    ms += (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
  }
  return ms;
}

struct Figures {
  std::vector<double> ms;
  std::vector<double> cpu;
  double Median() {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  double Max() { return *std::max_element(ms.begin(), ms.end()); }
  double CpuMedian() {
    std::sort(cpu.begin(), cpu.end());
    return cpu[cpu.size() / 2];
  }
};

// Runs `prepare` (not timed) then `timed`, kRuns times.
Figures Measure(const std::function<void(int)>& prepare, const std::function<void(int)>& timed) {
  Figures f;
  for (int i = 0; i < kRuns; ++i) {
    prepare(i);
    const double cpu = CpuMs();
    QElapsedTimer t;
    t.start();
    timed(i);
    f.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    f.cpu.push_back(CpuMs() - cpu);
  }
  return f;
}

void Print(const QString& what, Figures f, double target) {
  std::printf("%-44s median %8.2f ms   max %8.2f ms   cpu %7.2f ms   (%d runs", what.toUtf8().constData(),
              f.Median(), f.Max(), f.CpuMedian(), kRuns);
  if (target > 0) std::printf(", target %.0f ms", target);
  std::printf(")\n");
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The helper lives in the build folder, one up from the benchmarks.
  SetJetReaderFolder(qEnvironmentVariableIsEmpty("PELMORA_TOOLS_DIR")
                         ? QCoreApplication::applicationDirPath() + "/.."
                         : qEnvironmentVariable("PELMORA_TOOLS_DIR"));
  const QString helper = JetReaderProgram();
  std::printf("reader helper: %s\n", helper.isEmpty() ? "none found (nothing can be read)"
                                                      : helper.toUtf8().constData());

  for (JetFormat format : {JetFormat::Jet4, JetFormat::Jet3}) {
    const QString name = format == JetFormat::Jet4 ? "Jet 4" : "Jet 3";
    const QByteArray bytes = JetFileBytes(SequenceFixture(format, SampleRecords(kRows)));
    std::printf("%s file of %d rows: %lld bytes\n", name.toUtf8().constData(), kRows, qlonglong(bytes.size()));

    QTemporaryDir dir;
    const QString source = dir.filePath("source.mdb");
    WriteRaw(source, bytes);
    auto path = [&](int i) { return dir.filePath(QString("run%1/data.mdb").arg(i)); };
    auto fresh = [&](int i) {
      QDir(dir.path()).mkpath(QString("run%1").arg(i));
      WriteRaw(path(i), bytes);
    };

    Print(name + ": convert in place (载入, start-up)", Measure(fresh, [&](int i) {
            if (ConvertJetFileInPlace(path(i)).rows != kRows) std::abort();
          }), 500);
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    WriteRaw(source, bytes);
    Print(name + ": --import OLD NEW", Measure([](int) {}, [&](int i) {
            if (ImportJetFile(source, dir.filePath(QString("new%1.mdb").arg(i))) != kRows) std::abort();
          }), 500);
    Print(name + ": reading through the helper", Measure([](int) {}, [&](int) {
            if (ReadJetSequence(source).rows.size() != size_t(kRows)) std::abort();
          }), 0);
    Print(name + ": reading in this process", Measure([](int) {}, [&](int) {
            if (ReadJetSequenceHere(source).rows.size() != size_t(kRows)) std::abort();
          }), 0);
  }
  return 0;
}
