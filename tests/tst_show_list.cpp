// pelmora --show on a pseudo-terminal: a show of three small sequences, each
// told apart by channel 1's positions at the board (startup 10 14, idle 60
// 64 68, main 200 204). Startup plays once and idle loops; an OSC trigger
// (oscsend), an HTTP trigger (curl) and a schedule entry on a clock file
// start main, a clock set back an hour starts nothing; /api/show and
// /pelmora/show/status tell what plays, what follows and the next start; the
// three stops leave, after the stop: the rest of the pass (afterloop), the
// home move (graceful), the emergency stop's hold alone (now); SIGHUP while main plays keeps it to
// its end and idle is then the new one; --stop-on-term; a refused show file;
// and the gap between two items with music made by ffmpeg, at the board.
#include "legacy/JetConvert.h"
#include "sequence/SequenceDb.h"
#include "support/BoardTap.h"
#include "support/Child.h"
#include "support/Clients.h"
#include "support/LineWatch.h"
#include "support/Requirement.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
#include <csignal>

namespace {

constexpr int kStepMs = 150;
constexpr qint64 kMs = 1000000;

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

// Rows moving channel 1 only, to `positions`, every kStepMs.
void WriteSequence(const QString& path, const QList<int>& positions, int stepMs = kStepMs) {
  std::vector<MotionRecord> rows;
  for (int p : positions) {
    MotionRecord r;
    r.stepTime = stepMs;
    r.positions.fill(125);
    r.positions[0] = p;
    rows.push_back(r);
  }
  QFile::remove(path);
  WriteSequenceFile(path, rows);
}

quint16 FreePort(bool udp) {
  if (udp) {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
  }
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

// Channel 1's position in each timed move at the board (its items: a rate
// code of 0xC0 or more, or none, then the channel index and the position;
// -1: the message leaves channel 1 out), with when its end byte arrived.
struct Arrival {
  int position;
  qint64 atNs;
};
int ChannelOne(const QByteArray& m) {
  for (int i = 2; i + 1 < m.size();) {
    if (uchar(m[i]) >= 0xc0) ++i;
    if (i + 1 >= m.size()) break;
    if (m[i] == 0) return uchar(m[i + 1]);
    i += 2;
  }
  return -1;
}
QList<Arrival> Arrivals(const CBoardTap& tap) {
  const QByteArray bytes = tap.Bytes();
  const QList<qint64> ends = tap.EndsNs();
  QList<Arrival> out;
  int start = 0;
  for (int i = 0; i < bytes.size() && out.size() < ends.size(); ++i) {
    if (uchar(bytes[i]) != 0xff) continue;
    out.append({ChannelOne(bytes.mid(start, i - start)), ends[out.size()]});
    start = i + 1;
  }
  return out;
}

// The messages at the board from message `from` on, each with its end byte.
QList<QByteArray> MessagesFrom(const CBoardTap& tap, int from) {
  QList<QByteArray> out;
  const QByteArray bytes = tap.Bytes();
  int start = 0, n = 0;
  for (int i = 0; i < bytes.size(); ++i) {
    if (uchar(bytes[i]) != 0xff) continue;
    if (n++ >= from) out << bytes.mid(start, i + 1 - start);
    start = i + 1;
  }
  return out;
}

// The emergency stop's hold as the board reads it: 2, 0, each channel index
// 0..15 with a position (0..250), 255.
bool IsHold(const QByteArray& m) {
  if (m.size() != 35 || m[0] != 2 || m[1] != 0 || uchar(m[34]) != 0xff) return false;
  for (int i = 0; i < 16; ++i)
    if (m[2 + 2 * i] != i || uchar(m[3 + 2 * i]) > 250) return false;
  return true;
}

QString Positions(const QList<Arrival>& a, int from = 0) {
  QStringList out;
  for (int i = from; i < a.size(); ++i) out << QString::number(a[i].position);
  return out.join(u' ');
}

QJsonObject ShowJson(quint16 http) {
  const HttpAnswer a = Curl(QStringLiteral("http://127.0.0.1:%1/api/show").arg(http));
  return QJsonDocument::fromJson(a.body).object();
}

HttpAnswer Post(quint16 http, const char* path, const QByteArray& body) {
  return Curl(QStringLiteral("http://127.0.0.1:%1%2").arg(http).arg(QLatin1String(path)),
              {"-X", "POST", "-H", "Content-Type: application/json", "--data", QString::fromUtf8(body)});
}

bool WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

}  // namespace

class TestShowList : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString P(const char* name) { return m_dir.filePath(QLatin1String(name)); }

  void Launch(QProcess& p, CBoardTap& tap, const QStringList& more) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(Program(), QStringList{"--show", P("show.json"), "--port", tap.pty.SlavePath()} + more);
    QVERIFY(p.waitForStarted());
  }

  // Waits until channel 1's positions at the board, from message `from` on, end with `tail`.
  bool WaitForTail(const CBoardTap& tap, int from, const QString& tail, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (Positions(Arrivals(tap), from).endsWith(tail)) return true;
      QTest::qWait(10);
    }
    qWarning("board: %s", qPrintable(Positions(Arrivals(tap), from)));
    return false;
  }

  const QByteArray kShow = R"({
    "startup": {"sequence": "startup.db"},
    "idle": {"sequence": "idle.db"},
    "items": [{"name": "main", "sequence": "main.db"}],
    "schedule": [{"days": "daily", "from": "18:00", "to": "22:00", "every": "30m", "play": "main"}],
    "triggers": [{"osc": "/pelmora/go", "play": "main"}, {"http": "main"}]
  })";

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Program()).isExecutable(), QStringLiteral("build the program"));
    WriteSequence(P("startup.db"), {10, 14});
    WriteSequence(P("idle.db"), {60, 64, 68});
    WriteSequence(P("main.db"), {200, 204});
    WriteSequence(P("idle2.db"), {90, 94});
  }

  void aShowRunsItself() {
    REQUIRE_TOOL("oscsend", "liblo-tools");
    REQUIRE_TOOL("curl", "curl");
    QVERIFY(WriteText(P("show.json"), kShow));
    QVERIFY(WriteText(P("clock"), "2024-05-06T17:00:00"));
    const quint16 osc = FreePort(true), http = FreePort(false);
    CBoardTap tap;
    QProcess p;
    Launch(p, tap, {"--osc", QString::number(osc), "--http", QString::number(http), "--clock-file", P("clock")});
    // Startup once, then idle looped.
    QVERIFY(WaitForTail(tap, 0, QStringLiteral("60 64 68 60 64 68")));
    QVERIFY(Positions(Arrivals(tap)).startsWith(QStringLiteral("10 14 60 64 68 60")));
    QJsonObject s = ShowJson(http);
    QCOMPARE(s.value("playing").toString(), QStringLiteral("idle"));
    QCOMPARE(s.value("follows").toString(), QStringLiteral("idle"));
    QCOMPARE(s.value("nextStart").toString(), QStringLiteral("2024-05-06T18:00:00"));
    QCOMPARE(s.value("nextItem").toString(), QStringLiteral("main"));

    // An OSC trigger interrupts idle; main, then idle again.
    int from = Arrivals(tap).size();
    QCOMPARE(RunClient("oscsend", {"localhost", QString::number(osc), "/pelmora/go"}).exitCode, 0);
    QVERIFY(WaitForTail(tap, from, QStringLiteral("200 204 60 64")));
    QVERIFY2(QRegularExpression(QStringLiteral("^(\\d+ )*200 204 60 64")).match(Positions(Arrivals(tap), from)).hasMatch(),
             qPrintable(Positions(Arrivals(tap), from)));
    // The OSC status: what plays, its pass, what follows, the next start.
    {
      QUdpSocket u;
      QVERIFY(u.bind(QHostAddress::LocalHost, 0));
      u.writeDatagram(QByteArray("/pelmora/show/status\0\0\0\0,\0\0\0", 28), QHostAddress::LocalHost, osc);
      QVERIFY(u.waitForReadyRead(2000));
      QByteArray reply(int(u.pendingDatagramSize()), '\0');
      u.readDatagram(reply.data(), reply.size());
      QVERIFY2(reply.startsWith("/pelmora/show/status") && reply.contains(",sissS") == false &&
                   reply.contains(",siss") && reply.contains("idle") && reply.contains("2024-05-06T18:00:00"),
               reply.toHex(' ').constData());
    }

    // An HTTP trigger; a path is refused; an item no trigger opens is not found.
    from = Arrivals(tap).size();
    QCOMPARE(Post(http, "/api/show/play", R"({"item": "main"})").status, 200);
    QCOMPARE(Post(http, "/api/show/play", R"({"item": "main"})").status, 409);  // main plays: ignored
    QVERIFY(WaitForTail(tap, from, QStringLiteral("200 204 60")));
    QCOMPARE(Post(http, "/api/show/play", R"({"item": "../main.db"})").status, 400);
    QCOMPARE(Post(http, "/api/show/play", R"({"item": "idle"})").status, 404);

    // The clock reaches 18:00: the schedule starts main.
    from = Arrivals(tap).size();
    QVERIFY(WriteText(P("clock"), "2024-05-06T17:59:59"));
    QVERIFY(WaitForTail(tap, from, QStringLiteral("200 204 60"), 6000));
    QCOMPARE(ShowJson(http).value("nextStart").toString(), QStringLiteral("2024-05-06T18:30:00"));
    // Set back an hour and on past 18:00 again: nothing starts.
    QVERIFY(WriteText(P("clock"), "2024-05-06T17:00:01"));
    QTest::qWait(400);
    QVERIFY(WriteText(P("clock"), "2024-05-06T17:59:59"));
    from = Arrivals(tap).size();
    QTest::qWait(2000);
    QVERIFY2(!Positions(Arrivals(tap), from).contains(QStringLiteral("200")), qPrintable(Positions(Arrivals(tap), from)));

    // afterloop by OSC: the rest of the pass, then nothing.
    QCOMPARE(RunClient("oscsend", {"localhost", QString::number(osc), "/pelmora/show/stop", "s", "afterloop"}).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ShowJson(http).value("playing").isNull(), 3000);
    QVERIFY2(Positions(Arrivals(tap)).endsWith(QStringLiteral("60 64 68")), qPrintable(Positions(Arrivals(tap))));
    from = Arrivals(tap).size();
    QTest::qWait(600);
    QCOMPARE(Arrivals(tap).size(), from);

    // A plain play starts the first item; graceful by HTTP: the row ends, then the home move.
    QCOMPARE(Post(http, "/api/play", "").status, 200);
    QVERIFY(WaitForTail(tap, from, QStringLiteral("200 204 60")));
    QCOMPARE(Post(http, "/api/show/stop", R"({"how": "graceful"})").status, 200);
    const int stoppedAt = Arrivals(tap).size();
    QTRY_VERIFY_WITH_TIMEOUT(ShowJson(http).value("playing").isNull(), 5000);
    QTest::qWait(300);
    QList<Arrival> a = Arrivals(tap);
    QCOMPARE(a.size(), stoppedAt + 1);  // the home move alone
    QVERIFY2(a.last().atNs - a[stoppedAt - 1].atNs >= (kStepMs - 10) * kMs,
             qPrintable(QString::number((a.last().atNs - a[stoppedAt - 1].atNs) / 1e6)));
    QCOMPARE(Post(http, "/api/show/stop", R"({"how": "soon"})").status, 400);

    // now: the emergency stop's hold, and nothing after it.
    from = a.size();
    QCOMPARE(RunClient("oscsend", {"localhost", QString::number(osc), "/pelmora/play"}).exitCode, 0);
    QVERIFY(WaitForTail(tap, from, QStringLiteral("200 204 60")));
    const int beforeNow = tap.Messages();
    QCOMPARE(Post(http, "/api/show/stop", R"({"how": "now"})").status, 200);
    QTest::qWait(600);
    const QList<QByteArray> after = MessagesFrom(tap, beforeNow);
    // A row already on its way may arrive first; the hold is the last, and the only one.
    QVERIFY2(!after.isEmpty() && after.size() <= 2 && IsHold(after.last()), qPrintable(tap.Bytes().toHex(' ')));
    if (after.size() == 2) QVERIFY(!IsHold(after.first()));
    QVERIFY(ShowJson(http).value("playing").isNull());
    from = Arrivals(tap).size();

    // SIGHUP while main plays: main to its end, then the new idle.
    QVERIFY(WriteText(P("show.json"), QByteArray(kShow).replace("\"idle.db\"", "\"idle2.db\"")));
    QCOMPARE(Post(http, "/api/show/play", R"({"item": "main"})").status, 200);
    QVERIFY(SignalChild(p, SIGHUP));
    QVERIFY(WaitForTail(tap, from, QStringLiteral("200 204 90 94 90")));
    QCOMPARE(Positions(Arrivals(tap), from).left(7), QStringLiteral("200 204"));
    // A refused show file read again: the show goes on.
    QVERIFY(WriteText(P("show.json"), "{\"items\": ["));
    QVERIFY(SignalChild(p, SIGHUP));
    from = Arrivals(tap).size();
    QVERIFY(WaitForTail(tap, from, QStringLiteral("90 94 90")));

    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("已重新载入")) && err.contains(QStringLiteral("没有重新载入，演出照旧")) &&
                 err.contains(QStringLiteral("1:12")),
             qPrintable(err));
    QVERIFY(WriteText(P("show.json"), kShow));
  }

  // --stop-on-term: SIGTERM stops gracefully (the home move) before the end.
  void stopOnTerm() {
    QVERIFY(WriteText(P("show.json"), kShow));
    CBoardTap tap;
    QProcess p;
    Launch(p, tap, {"--stop-on-term"});
    QVERIFY(WaitForTail(tap, 0, QStringLiteral("60 64")));
    QVERIFY(SignalChild(p, SIGTERM));
    const int stoppedAt = Arrivals(tap).size();
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
    QTest::qWait(100);
    const QList<Arrival> a = Arrivals(tap);
    QVERIFY2(a.size() == stoppedAt + 1 || a.size() == stoppedAt + 2, qPrintable(Positions(a)));
    QVERIFY2(a.last().position != 60 && a.last().position != 64 && a.last().position != 68, qPrintable(Positions(a)));
  }

  void refusedShowFile() {
    QVERIFY(WriteText(P("bad.json"), R"({"items": [{"name": "a", "then": "b"}]})"));
    CBoardTap tap;
    QProcess p;
    p.start(Program(), {"--show", P("bad.json"), "--port", tap.pty.SlavePath()});
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("bad.json：items[0].then：没有名为“b”的节目")), qPrintable(err));
    QCOMPARE(tap.Messages(), 0);
  }

  // Startup with 1.2 s of music, then idle with its own: the gap at the board
  // between startup's last row and idle's first, beyond the last row's time,
  // is at most idle's music's preparation plus 100 ms.
  void gapBetweenItemsWithMusic() {
    QVERIFY2(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", "1.2", P("a.wav")}), "ffmpeg");
    QVERIFY2(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660", "-t", "1.2", "-c:a", "libmp3lame", P("b.mp3")}), "ffmpeg");
    WriteSequence(P("gapA.db"), {10, 14, 18, 22, 26, 30, 34, 38}, kStepMs);
    WriteSequence(P("gapB.db"), {60, 64, 68, 72, 76, 80, 84, 88}, kStepMs);
    QVERIFY(WriteText(P("show.json"), R"({"startup": {"sequence": "gapA.db", "media": "a.wav"},
        "idle": {"sequence": "gapB.db", "media": "b.mp3"}})"));
    QList<qint64> gaps;
    for (int run = 0; run < 3; ++run) {
      CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
      QProcess p;
      Launch(p, tap, {});
      QVERIFY(WaitForTail(tap, 0, QStringLiteral("38 60 64"), 15000));
      const QList<Arrival> a = Arrivals(tap);
      int i = 0;
      while (a[i].position != 38) ++i;
      gaps << (a[i + 1].atNs - a[i].atNs) / kMs - kStepMs;
      QVERIFY(SignalChild(p, SIGTERM));
      QVERIFY(p.waitForFinished(5000));
    }
    qInfo("gap beyond the last row's time, ms: %s", qPrintable(QStringLiteral("%1 %2 %3").arg(gaps[0]).arg(gaps[1]).arg(gaps[2])));
    // The preparation of a medium is at most CMusicPrepare's longest lag (a few hundred ms).
    for (qint64 g : gaps) QVERIFY2(g >= 0 && g <= 600, qPrintable(QString::number(g)));
  }
};

QTEST_GUILESS_MAIN(TestShowList)
#include "tst_show_list.moc"
