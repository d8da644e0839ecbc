// pelmora --show SHOW.json in step with other players, each end byte timed on
// a real pseudo-terminal. Following a master written here from the published
// MultiSync layout (unicast on 127.0.0.1): the master's start interrupts idle
// and plays the item whose sequence has the master's base name (or the one
// --sync-map names) from line 1, its rows within 5 ms of the master's
// timeline (p99) and every row once in order; its stop ends the item and the
// show goes back to idle, as after the item's end; /api/status and /api/show
// say whom it follows and what plays. A name that means no item starts
// nothing, is counted as dropped, and idle plays on. Leading: each item the
// show plays sends open, start, sync and stop, and another of this program
// following it plays every row with it, their boards within 5 ms.
#include "legacy/JetConvert.h"
#include "sequence/SequenceDb.h"
#include "support/BoardTap.h"
#include "support/Child.h"
#include "support/SyncFixtures.h"
#include "support/Requirement.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
#include <algorithm>
#include <csignal>

namespace {

constexpr qint64 kMs = 1000000;
// Idle's two rows of a second each: their messages' time byte (20 ms units)
// tells them from main's rows of 20 ms.
constexpr int kIdleStepMs = 1000;

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

void StartPlayer(QProcess& p, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(Program(), args);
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

void WriteIdle(const QString& path) {
  std::vector<MotionRecord> rows(2);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].stepTime = kIdleStepMs;
    rows[i].positions.fill(125);
    rows[i].positions[0] = i == 0 ? 10 : 240;
  }
  WriteSequenceFile(path, rows);
}

// Each message's time byte at the board (the one after its first: the move's time in 20 ms units).
QList<int> Steps(const QByteArray& bytes) {
  QList<int> out;
  for (int start = 0, end; (end = int(bytes.indexOf(char(255), start))) > 0; start = end + 1)
    out << (end - start >= 2 ? quint8(bytes[start + 1]) : -1);
  return out;
}

bool IsIdle(int step) { return step == kIdleStepMs / 20; }

QJsonObject Get(quint16 http, const char* path) {
  QProcess curl;
  curl.start(QStringLiteral("curl"), {"-s", QStringLiteral("http://127.0.0.1:%1%2").arg(http).arg(QLatin1String(path))});
  if (!curl.waitForFinished(5000)) return {};
  return QJsonDocument::fromJson(curl.readAllStandardOutput()).object();
}

}  // namespace

class TestShowSync : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir m_dir;
  QString m_show;

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Program()).isExecutable(), QStringLiteral("build the program: cmake --build build --target pelmora"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("seq")));
    WriteSyncRows(m_dir.filePath(QStringLiteral("seq/main.db")), 400);
    WriteSyncRows(m_dir.filePath(QStringLiteral("seq/other.db")), 50);
    WriteIdle(m_dir.filePath(QStringLiteral("idle.db")));
    m_show = m_dir.filePath(QStringLiteral("show.json"));
    QFile f(m_show);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"idle": {"sequence": "idle.db"},
               "items": [{"name": "main", "sequence": "seq/main.db", "then": "idle"}]})");
  }

  void followsAMaster_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("map");
    QTest::addColumn<double>("rate");
    QTest::newRow("the same base name, 0.1 % fast") << QByteArray("main.fseq") << QStringList() << 1.001;
    QTest::newRow("mapped by hand, 0.1 % slow") << QByteArray("Song.mp3") << QStringList{"--sync-map", "Song.mp3=seq/main.db"}
                                               << 0.999;
  }
  // Idle plays; the master's start takes over from it: main's 300 rows of
  // 20 ms from line 1, within 5 ms of the master (p99), none beyond 10 ms;
  // then the master's stop, and idle plays again.
  void followsAMaster() {
    QFETCH(QByteArray, name);
    QFETCH(QStringList, map);
    QFETCH(double, rate);
    const quint16 port = FreePort(true), http = FreePort(false);
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    StartPlayer(p, QStringList{"--show", m_show, "--port", tap.pty.SlavePath(), "--sync-remote", QString::number(port),
                               "--http", QString::number(http)} + map);
    QVERIFY(p.waitForStarted());
    QVERIFY(tap.WaitForMessages(1, 5000));  // idle has begun
    QTest::qWait(300);
    CTestMaster master(port, name);
    master.rate = rate;
    master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
    master.Run(0, 299, true);
    QTest::qWait(3000);
    const QJsonObject status = Get(http, "/api/status"), show = Get(http, "/api/show");
    master.Join();
    QTest::qWait(2500);  // idle again: its first row at once, its second a second later
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));

    const QList<int> positions = Steps(tap.Bytes());
    const int skip = int(std::find_if(positions.begin(), positions.end(), [](int v) { return !IsIdle(v); }) - positions.begin());
    QVERIFY2(skip >= 1 && skip < positions.size(), qPrintable(QString::number(skip)));
    const Followed f = Against(tap, master, 0, 0, skip);
    int rows = 0;
    while (rows < f.rows.size() && f.rows[rows] == rows) ++rows;
    QVERIFY2(rows >= 299 && rows <= 301, qPrintable(QString::number(rows)));
    const QList<qint64> offs = f.offNs.mid(0, rows);
    std::vector<qint64> abs;
    for (qint64 o : offs) abs.push_back(std::llabs(o));
    std::sort(abs.begin(), abs.end());
    const qint64 p99 = abs[abs.size() * 99 / 100], worst = abs.back();
    qInfo("%s: p99 %.2f ms, worst %.2f ms", name.constData(), p99 / 1e6, worst / 1e6);
    QVERIFY2(p99 < 5 * kMs && worst < 10 * kMs, qPrintable(QStringLiteral("p99 %1 ms, worst %2 ms").arg(p99 / 1e6).arg(worst / 1e6)));
    // After the master's stop: idle again, nothing of main.
    const QList<int> after = positions.mid(skip + rows);
    QVERIFY2(after.size() >= 2 && std::all_of(after.begin(), after.end(), IsIdle), qPrintable(QString::number(after.size())));
    // While it followed: main played, following the master, in step.
    QCOMPARE(show.value(QStringLiteral("playing")).toString(), QStringLiteral("main"));
    const QJsonObject sync = status.value(QStringLiteral("sync")).toObject();
    QCOMPARE(sync.value(QStringLiteral("following")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(sync.value(QStringLiteral("state")).toString(), QStringLiteral("in step"));
    QVERIFY(sync.value(QStringLiteral("taken")).toInteger() >= 10);
  }

  // A master naming a file that no item plays (one beside the show's
  // sequences included): nothing of it at the board, idle on, the packets dropped and counted.
  void aNameOfNoItem() {
    const quint16 port = FreePort(true), http = FreePort(false);
    CBoardTap tap;
    QProcess p;
    StartPlayer(p, {"--show", m_show, "--port", tap.pty.SlavePath(), "--sync-remote", QString::number(port), "--http",
                    QString::number(http)});
    QVERIFY(p.waitForStarted());
    QVERIFY(tap.WaitForMessages(1, 5000));
    CTestMaster master(port, "other.fseq");
    master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
    master.Run(0, 40, true);
    master.Join();
    QTest::qWait(1500);
    const QJsonObject status = Get(http, "/api/status"), show = Get(http, "/api/show");
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    const QList<int> positions = Steps(tap.Bytes());
    QVERIFY(positions.size() >= 2);
    QVERIFY(std::all_of(positions.begin(), positions.end(), IsIdle));
    QCOMPARE(show.value(QStringLiteral("playing")).toString(), QStringLiteral("idle"));
    const QJsonObject sync = status.value(QStringLiteral("sync")).toObject();
    QCOMPARE(sync.value(QStringLiteral("taken")).toInteger(), 0);
    QVERIFY2(sync.value(QStringLiteral("dropped")).toInteger() >= 10, qPrintable(QString::number(sync.value(QStringLiteral("dropped")).toInteger())));
  }

  // A show whose startup is main leads a --play of main.db: both boards get
  // every row, their end bytes within 5 ms (p99); the packets as published:
  // open, start naming main.db, syncs, a stop.
  void leadsAnotherPlayer() {
    const QString leaderShow = m_dir.filePath(QStringLiteral("lead.json"));
    QFile f(leaderShow);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"startup": {"sequence": "seq/main.db"}})");
    f.close();
    const quint16 port = FreePort(true);
    CPacketWatch watch;
    QVERIFY(watch.port != 0);
    CBoardTap leaderTap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    CBoardTap followerTap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess follower, leader;
    StartPlayer(follower, {"--play", m_dir.filePath(QStringLiteral("seq/main.db")), "--port", followerTap.pty.SlavePath(),
                           "--sync-remote", QString::number(port)});
    QVERIFY(follower.waitForStarted());
    QTest::qWait(700);
    StartPlayer(leader, {"--show", leaderShow, "--port", leaderTap.pty.SlavePath(), "--sync-master",
                         QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(port).arg(watch.port)});
    QVERIFY(leader.waitForStarted());
    QVERIFY(leaderTap.WaitForMessages(400, 15000));
    QTest::qWait(500);
    const QList<std::pair<qint64, MultiSync::Packet>> heard = watch.Stop();
    QVERIFY(SignalChild(leader, SIGTERM));
    QVERIFY(SignalChild(follower, SIGTERM));
    QVERIFY(leader.waitForFinished(5000));
    QVERIFY(follower.waitForFinished(5000));
    QCOMPARE(leaderTap.Messages(), 400);
    QCOMPARE(followerTap.Messages(), 400);
    QCOMPARE(followerTap.Bytes(), leaderTap.Bytes());
    const QList<qint64> a = leaderTap.EndsNs(), b = followerTap.EndsNs();
    std::vector<qint64> off;
    for (int i = 0; i < a.size(); ++i) off.push_back(std::llabs(a[i] - b[i]));
    std::sort(off.begin(), off.end());
    qInfo("leader against follower: p99 %.2f ms, worst %.2f ms", off[off.size() * 99 / 100] / 1e6, off.back() / 1e6);
    QVERIFY2(off[off.size() * 99 / 100] < 5 * kMs && off.back() < 10 * kMs,
             qPrintable(QStringLiteral("p99 %1 ms, worst %2 ms").arg(off[off.size() * 99 / 100] / 1e6).arg(off.back() / 1e6)));
    QVERIFY(heard.size() > 40);
    QCOMPARE(int(heard[0].second.type), int(MultiSync::SyncType::Open));
    QCOMPARE(int(heard[1].second.type), int(MultiSync::SyncType::Start));
    QCOMPARE(heard[1].second.fileName, QStringLiteral("main.db"));
    QCOMPARE(int(heard[2].second.type), int(MultiSync::SyncType::Sync));
    QCOMPARE(int(heard.last().second.type), int(MultiSync::SyncType::Stop));
  }

  void badOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no port") << QStringList{"--sync-remote", "x"};
    QTest::newRow("beyond loopback without --allow") << QStringList{"--sync-remote", "9", "--listen", "0.0.0.0"};
    QTest::newRow("a master that is no address") << QStringList{"--sync-master", "nowhere"};
  }
  void badOptions() {
    QFETCH(QStringList, args);
    QProcess p;
    StartPlayer(p, QStringList{"--show", m_show, "--port", "/dev/null"} + args);
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 2);
  }
};

QTEST_GUILESS_MAIN(TestShowSync)
#include "tst_show_sync.moc"
