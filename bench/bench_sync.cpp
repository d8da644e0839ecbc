// Playing in step, measured at the board over a long run (default 600 s;
// bench_sync [CASE] [SECONDS]), each case printing the p50, p99 and largest
// distance of end bytes from the timeline they follow, with the rows skipped
// or doubled:
//   fast, slow   pelmora --sync-remote following a master 0.1 % fast or slow
//   pair         a pelmora --sync-master and a pelmora --sync-remote, board against board
//   trio         two pelmora --sync-remote following one master 0.1 % fast (the
//                master unicasting to each): each board against the master's
//                timeline, and the two boards against each other
//   ltc          pelmora --ltc - chasing 25 fps timecode made by libltc on stdin:
//                the first row against the timecode's place, and the drift
//                (the mean distance over the last 10 s less over the first 10 s)
// Every end byte is timed by arrival on a real pseudo-terminal.
#include "support/BoardTap.h"
#include "support/Child.h"
#include "support/SyncFixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

constexpr qint64 kMs = 1000000;

QString Program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../pelmora"); }

void StartPlayer(QProcess& p, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(Program(), args);
  p.waitForStarted();
}

quint16 FreeUdpPort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

void Wait(int ms) {
  const qint64 until = CBoardTap::SteadyNs() + qint64(ms) * kMs;
  while (CBoardTap::SteadyNs() < until) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Stop(QProcess& p) {
  SignalChild(p, SIGTERM);
  p.waitForFinished(5000);
}

// The rows of the messages on the board, by their channel 1 positions, the
// first among `from` … `from` + 20; -1 where a message is not the row after.
QList<int> Rows(const QByteArray& bytes, int from) {
  QList<int> rows;
  int end = -1, next = -1;
  while ((end = int(bytes.indexOf(char(255), end + 1))) > 0) {
    const int position = quint8(bytes[end - 1]);
    int row = -1;
    if (next >= 0) row = SyncRowPosition(next) == position ? next : -1;
    for (int r = from; next < 0 && row < 0 && r < from + 20; ++r)
      if (SyncRowPosition(r) == position) row = r;
    rows << row;
    next = row < 0 ? -1 : row + 1;
  }
  return rows;
}

void Print(const char* name, std::vector<qint64> offNs, int rows, int outOfTurn, const char* extra = "") {
  std::vector<qint64> a;
  for (qint64 o : offNs) a.push_back(std::llabs(o));
  std::sort(a.begin(), a.end());
  if (a.empty()) return void(std::printf("%-6s no rows\n", name));
  std::printf("%-6s %6d rows  p50 %.3f ms  p99 %.3f ms  max %.3f ms  skipped or doubled %d%s\n", name, rows,
              a[a.size() / 2] / 1e6, a[a.size() * 99 / 100] / 1e6, a.back() / 1e6, outOfTurn, extra);
  std::fflush(stdout);
}

void Follow(const char* name, double rate, int seconds, const QString& dir) {
  const int rows = seconds * 1000 / kSyncStepMs;
  const QString file = dir + QStringLiteral("/show1.db");
  const quint16 port = FreeUdpPort();
  CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  QProcess p;
  StartPlayer(p, {"--play", file, "--port", tap.pty.SlavePath(), "--sync-remote", QString::number(port)});
  Wait(700);
  CTestMaster master(port, "show1.fseq");
  master.rate = rate;
  master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
  master.Run(0, rows - 1, true);
  Wait(int(seconds * 1000 / rate) + 300);
  master.Join();
  Stop(p);
  const QList<int> seen = Rows(tap.Bytes(), 0);
  const QList<qint64> ends = tap.EndsNs();
  std::vector<qint64> off;
  int outOfTurn = 0;
  for (int i = 0; i < seen.size() && i < ends.size(); ++i) {
    if (seen[i] != i) ++outOfTurn;
    off.push_back(ends[i] - master.TimeOf(qint64(i) * kSyncStepMs * kMs));
  }
  // (The master's stop comes as it reaches the row after its last: that row may start.)
  Print(name, off, int(seen.size()), outOfTurn);
}

void Pair(int seconds, const QString& dir) {
  const QString file = dir + QStringLiteral("/show1.db");
  const quint16 port = FreeUdpPort();
  CBoardTap leaderTap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  CBoardTap followerTap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  QProcess follower, leader;
  StartPlayer(follower, {"--play", file, "--port", followerTap.pty.SlavePath(), "--sync-remote", QString::number(port)});
  Wait(700);
  StartPlayer(leader, {"--play", file, "--port", leaderTap.pty.SlavePath(), "--sync-master",
                       QStringLiteral("127.0.0.1:%1").arg(port)});
  Wait(seconds * 1000 + 300);
  Stop(leader);
  Wait(200);
  Stop(follower);
  const QList<int> a = Rows(leaderTap.Bytes(), 0), b = Rows(followerTap.Bytes(), 0);
  const QList<qint64> ea = leaderTap.EndsNs(), eb = followerTap.EndsNs();
  std::vector<qint64> off;
  int outOfTurn = std::abs(int(a.size()) - int(b.size()));
  for (int i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i] || b[i] != i) ++outOfTurn;
    off.push_back(eb[i] - ea[i]);
  }
  Print("pair", off, int(b.size()), outOfTurn);
}

// Each board's end bytes against the master's timeline; the rows out of turn into *outOfTurn.
std::vector<qint64> AgainstMaster(const CBoardTap& tap, const CTestMaster& master, int* outOfTurn) {
  const QList<int> seen = Rows(tap.Bytes(), 0);
  const QList<qint64> ends = tap.EndsNs();
  std::vector<qint64> off;
  for (int i = 0; i < seen.size() && i < ends.size(); ++i) {
    if (seen[i] != i) ++*outOfTurn;
    off.push_back(ends[i] - master.TimeOf(qint64(i) * kSyncStepMs * kMs));
  }
  return off;
}

void Trio(int seconds, const QString& dir) {
  const int rows = seconds * 1000 / kSyncStepMs;
  const QString file = dir + QStringLiteral("/show1.db");
  const quint16 portA = FreeUdpPort(), portB = FreeUdpPort();
  CBoardTap tapA(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  CBoardTap tapB(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  QProcess a, b;
  StartPlayer(a, {"--play", file, "--port", tapA.pty.SlavePath(), "--sync-remote", QString::number(portA)});
  StartPlayer(b, {"--play", file, "--port", tapB.pty.SlavePath(), "--sync-remote", QString::number(portB)});
  Wait(700);
  // One master's timeline, sent to each remote's port.
  CTestMaster toA(portA, "show1.fseq"), toB(portB, "show1.fseq");
  const qint64 zero = CBoardTap::SteadyNs() + 15 * kMs;
  for (CTestMaster* m : {&toA, &toB}) m->rate = 1.001, m->zeroNs = zero;
  toA.Run(0, rows - 1, true);
  toB.Run(0, rows - 1, true);
  Wait(int(seconds * 1000 / 1.001) + 300);
  toA.Join();
  toB.Join();
  Stop(a);
  Stop(b);
  int outA = 0, outB = 0;
  const std::vector<qint64> offA = AgainstMaster(tapA, toA, &outA), offB = AgainstMaster(tapB, toB, &outB);
  std::vector<qint64> between;
  for (size_t i = 0; i < offA.size() && i < offB.size(); ++i) between.push_back(offB[i] - offA[i]);
  Print("trio-a", offA, int(offA.size()), outA);
  Print("trio-b", offB, int(offB.size()), outB);
  Print("a-b", between, int(between.size()), std::abs(int(offA.size()) - int(offB.size())));
}

void Ltc(int seconds, const QString& dir) {
  const int frames = seconds * 25;
  const std::vector<qint16> signal = EncodeLtc(25, {0, 0, 2, 0}, frames);  // from 2 s
  CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  QProcess p;
  StartPlayer(p, {"--play", dir + QStringLiteral("/show1.db"), "--port", tap.pty.SlavePath(), "--ltc", "-"});
  Wait(700);
  const qint64 t0 = CBoardTap::SteadyNs();
  const size_t block = kLtcSampleRate / 100;
  for (size_t at = 0; at < signal.size(); at += block) {
    SleepUntil(t0 + qint64(at + block) * 1000000000 / kLtcSampleRate);
    p.write(reinterpret_cast<const char*>(signal.data() + at), qint64(std::min(block, signal.size() - at) * 2));
    p.waitForBytesWritten(0);
    if (at % (block * 50) == 0) QCoreApplication::processEvents();
  }
  Wait(300);
  Stop(p);
  const QList<int> seen = Rows(tap.Bytes(), 100);
  const QList<qint64> ends = tap.EndsNs();
  std::vector<qint64> off;
  int outOfTurn = 0;
  const int freewheel = 25;  // the last 0.5 s: no timecode
  for (int i = 0; i + freewheel < seen.size() && i < ends.size(); ++i) {
    if (seen[i] != seen[0] + i) ++outOfTurn;
    off.push_back(ends[i] - (t0 + qint64(seen[i]) * kSyncStepMs * kMs - 2000 * kMs));
  }
  if (off.size() < 1000) return Print("ltc", off, int(seen.size()), outOfTurn);
  double first = 0, last = 0;
  for (size_t i = 0; i < 500; ++i) first += double(off[i]), last += double(off[off.size() - 1 - i]);
  char extra[160];
  std::snprintf(extra, sizeof extra, "  first row %.3f ms (row %d)  drift %.3f ms", off[0] / 1e6, seen[0],
                (last - first) / 500 / 1e6);
  Print("ltc", off, int(seen.size()), outOfTurn, extra);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString which = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("all");
  const int seconds = argc > 2 ? std::max(10, atoi(argv[2])) : 600;
  QTemporaryDir dir;
  WriteSyncRows(dir.filePath(QStringLiteral("show1.db")), seconds * 1000 / kSyncStepMs + 200);
  std::printf("%d s of 20 ms rows, end bytes against the timeline followed\n", seconds);
  if (which == "all" || which == "fast") Follow("fast", 1.001, seconds, dir.path());
  if (which == "all" || which == "slow") Follow("slow", 0.999, seconds, dir.path());
  if (which == "all" || which == "pair") Pair(seconds, dir.path());
  if (which == "all" || which == "trio") Trio(seconds, dir.path());
  if (which == "all" || which == "ltc") Ltc(seconds, dir.path());
  return 0;
}
