// Show mode, measured on the built program (pelmora --play, no display)
// against a pseudo-terminal:
//   - a remote stop (/pelmora/stop over OSC, POST /api/stop over HTTP) to the
//     last byte that reaches the board, over 200 commands each (target 20 ms);
//   - how far each row's end byte lies from its place on the schedule while
//     1,000 status requests a second arrive, against a quiet run (target:
//     99th percentile 2 ms).
// Run from the build folder: bench/bench_show [commands] (default 200).
#include "link/LineTime.h"
#include "sequence/PlaySchedule.h"
#include "legacy/JetConvert.h"
#include "support/Pty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Every message's end byte at the board (arrival plus its line time) and the last byte's arrival.
struct Tap {
  CPty pty;
  std::thread reader;
  std::atomic<bool> reading{true};
  std::mutex mutex;
  QList<qint64> endNs;
  std::atomic<qint64> lastByteNs{0};
  std::atomic<int> messages{0};
  qint64 size = 0;
  Tap() {
    reader = std::thread([this] {
      while (reading) {
        pollfd p{pty.MasterFd(), POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0) continue;
        char buf[512];
        const ssize_t n = ::read(pty.MasterFd(), buf, sizeof buf);
        const qint64 now = SteadyNs();
        std::lock_guard<std::mutex> lock(mutex);
        for (ssize_t i = 0; i < n; ++i) {
          ++size;
          if (quint8(buf[i]) != 0xFF) continue;
          endNs << now + LineTimeNs(size, 9600);
          size = 0;
          ++messages;
        }
        if (n > 0) lastByteNs = now;
      }
    });
  }
  ~Tap() {
    reading = false;
    reader.join();
  }
};

void Wait(int ms) { QTest::qWait(ms); }

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return done();
}

QByteArray OscMessage(const QByteArray& address) {
  QByteArray m = address;
  do m.append('\0'); while (m.size() % 4);
  m.append(",\0\0\0", 4);
  return m;
}

// `answeredNs`, when given, gets the time the answer's first bytes arrive.
void HttpPost(const char* path, quint16 port, std::shared_ptr<std::atomic<qint64>> answeredNs = {}) {
  auto* s = new QTcpSocket;
  QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  QObject::connect(s, &QTcpSocket::readyRead, s, [s, answeredNs] {
    if (answeredNs && *answeredNs == 0) *answeredNs = SteadyNs();
    s->readAll();
  });
  s->connectToHost(QHostAddress::LocalHost, port);
  s->write(QByteArray("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  QTimer::singleShot(2000, s, [s] { s->abort(); });
}

quint16 FreeTcp() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

quint16 FreeUdp() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

struct Player {
  QProcess p;
  Player(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../pelmora"), args);
    p.waitForStarted();
  }
  ~Player() {
    if (p.state() != QProcess::NotRunning) {
      ::kill(pid_t(p.processId()), SIGTERM);
      p.waitForFinished(5000);
    }
  }
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

void PrintFigures(const char* what, const std::vector<double>& ms, double target) {
  std::printf("%-52s median %7.2f ms   p99 %7.2f ms   max %7.2f ms   (%zu, target %.0f ms)\n", what,
              Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1.0), ms.size(), target);
  std::fflush(stdout);
}

// Stop commands while the sequence plays: from each command to the last
// byte the program writes (0 when the last row had gone out whole before it),
// and to the stop's answer: the reply to POST /api/stop, or over OSC the
// reply to a /pelmora/status sent right behind the stop (commands are taken
// in turn, so it answers once the stop has ended playback).
void StopToLastByte(const QString& file, bool osc, int commands) {
  Tap tap;
  const quint16 oscPort = FreeUdp(), httpPort = FreeTcp();
  Player player({"--play", file, "--loop", "--port", tap.pty.SlavePath(), "--osc", QString::number(oscPort), "--http",
                 QString::number(httpPort)});
  QUdpSocket udp;
  udp.bind(QHostAddress::LocalHost, 0);
  std::vector<double> ms, answerMs;
  for (int i = 0; i < commands; ++i) {
    const int before = tap.messages;
    if (!WaitFor([&] { return tap.messages > before; }, 3000)) break;  // playing
    Wait(1 + (i * 37) % 100);  // somewhere in a row
    while (udp.hasPendingDatagrams()) udp.receiveDatagram();
    auto answeredAt = std::make_shared<std::atomic<qint64>>(0);
    std::atomic<qint64>& answered = *answeredAt;
    const qint64 sent = SteadyNs();
    if (osc) {
      udp.writeDatagram(OscMessage("/pelmora/stop"), QHostAddress::LocalHost, oscPort);
      udp.writeDatagram(OscMessage("/pelmora/status"), QHostAddress::LocalHost, oscPort);
    } else {
      HttpPost("/api/stop", httpPort, answeredAt);
    }
    // Quiet for longer than a row's spacing: stopped.
    WaitFor([&] {
      if (osc && answered == 0 && udp.hasPendingDatagrams()) {
        udp.receiveDatagram();
        answered = SteadyNs();
      }
      return answered != 0 && SteadyNs() - std::max(tap.lastByteNs.load(), sent) > 200'000'000;
    }, 3000);
    ms.push_back(std::max<qint64>(0, tap.lastByteNs - sent) / 1e6);
    if (answered != 0) answerMs.push_back((answered - sent) / 1e6);
    if (osc)
      udp.writeDatagram(OscMessage("/pelmora/play"), QHostAddress::LocalHost, oscPort);
    else
      HttpPost("/api/play", httpPort);
  }
  PrintFigures(osc ? "OSC /pelmora/stop to the last byte" : "HTTP POST /api/stop to the last byte", ms, 20);
  PrintFigures(osc ? "OSC /pelmora/stop to the stop answered" : "HTTP POST /api/stop to its answer", answerMs, 20);
}

// The end bytes of 120 ms rows against their grid, over `seconds`, with
// `perSecond` status requests a second arriving meanwhile.
void EndBytesUnderRequests(const QString& file, int perSecond, int seconds) {
  Tap tap;
  const quint16 httpPort = FreeTcp();
  Player player({"--play", file, "--loop", "--port", tap.pty.SlavePath(), "--http", QString::number(httpPort)});
  WaitFor([&] { return tap.messages > 2; }, 5000);
  int answered = 0;
  QTimer load;
  load.setTimerType(Qt::PreciseTimer);
  load.setInterval(10);
  QObject::connect(&load, &QTimer::timeout, [&] {
    for (int i = 0; i < perSecond / 100; ++i) {
      auto* s = new QTcpSocket;
      QObject::connect(s, &QTcpSocket::readyRead, s, [s, &answered] {
        if (s->readAll().contains("\"rows\"")) ++answered;
        s->disconnectFromHost();
      });
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      s->connectToHost(QHostAddress::LocalHost, httpPort);
      s->write("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
      QTimer::singleShot(2000, s, [s] { s->abort(); });
    }
  });
  if (perSecond > 0) load.start();
  int first = 0;
  {
    std::lock_guard<std::mutex> lock(tap.mutex);
    first = int(tap.endNs.size());
  }
  Wait(seconds * 1000);
  load.stop();
  QList<qint64> ends;
  {
    std::lock_guard<std::mutex> lock(tap.mutex);
    ends = tap.endNs.mid(first);
  }
  const qint64 spacing = PlaySchedule::RowSpacingNs(120);
  // The grid through the run's own rows: the offset that centres them.
  std::vector<qint64> offs;
  for (int i = 0; i < ends.size(); ++i) offs.push_back(ends[i] - ends[0] - i * spacing);
  std::vector<qint64> sorted = offs;
  std::sort(sorted.begin(), sorted.end());
  const qint64 centre = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  std::vector<double> ms;
  for (qint64 o : offs) ms.push_back(std::abs(o - centre) / 1e6);
  char what[96];
  std::snprintf(what, sizeof what, "end byte off its place, %d status/s (%d answered)", perSecond, answered);
  PrintFigures(what, ms, 2);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int commands = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("show.db"));
  std::vector<MotionRecord> rows;
  for (int i = 0; i < 8; ++i) {
    MotionRecord r;
    r.stepTime = 120;
    for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = (i * 29 + k * 13) % 251;
    rows.push_back(r);
  }
  WriteSequenceFile(file, rows);
  std::printf("pelmora --play, 8 rows of 120 ms, 16 channels each, on a pseudo-terminal\n");
  StopToLastByte(file, true, commands);
  StopToLastByte(file, false, commands);
  EndBytesUnderRequests(file, 0, 10);
  EndBytesUnderRequests(file, 1000, 10);
  return 0;
}
