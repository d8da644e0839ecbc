// pelmora --play FILE --sync-remote PORT following a master written here from
// the published MultiSync layout, unicast on 127.0.0.1, each end byte timed
// on a real pseudo-terminal: the file waits for the master's start; a master
// 0.1 % fast or slow is followed within 5 ms (p99) with every row sent once in
// order; 20,000 garbage datagrams change nothing but the count /api/status
// and the OSC status give with whom it follows, in step, and its last packet's age; a stop stops; a player that
// joins 30 s late is in step from its first row; a file name the master gives
// that maps to no sequence starts nothing; --sync-offset makes it later;
// another of this program leads it, the two boards within 5 ms; music
// alongside starts with the master and keeps to it when the master moves on.
#include "legacy/JetConvert.h"
#include "sequence/SequenceDb.h"
#include "sync/MultiSyncPacket.h"
#include "support/BoardTap.h"
#include "support/SyncFixtures.h"
#include "support/Child.h"
#include "support/Requirement.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
#include <arpa/inet.h>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

constexpr qint64 kMs = 1000000;
constexpr int kStepMs = kSyncStepMs;

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

void StartPlayer(QProcess& p, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(Program(), args);
}

quint16 FreeTcpPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

quint16 FreeUdpPort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

// The first row a message names, looking for its position among rows from `from`.
int RowOfFirstMessage(const QByteArray& bytes, int from, int to) {
  const int end = int(bytes.indexOf(char(255)));
  if (end <= 0) return -1;
  for (int r = from; r < to; ++r)
    if (SyncRowPosition(r) == quint8(bytes[end - 1])) return r;
  return -1;
}

// The OSC status reply's arguments as text, read by the OSC layout: the
// address, the type tags, then each argument (int32, float32 big-endian,
// strings NUL-padded to 4 bytes).
QStringList OscArguments(const QByteArray& d) {
  int at = 0;
  auto text = [&] {
    const int end = int(d.indexOf('\0', at));
    if (end < 0) return QString();
    const QString t = QString::fromUtf8(d.mid(at, end - at));
    at = (end + 4) & ~3;
    return t;
  };
  QStringList out{text()};
  const QString tags = text();
  for (int i = 1; i < tags.size(); ++i) {
    if (tags[i] == QLatin1Char('s')) {
      out << text();
      continue;
    }
    const quint32 v = qFromBigEndian<quint32>(d.constData() + at);
    at += 4;
    float f;
    std::memcpy(&f, &v, 4);
    out << (tags[i] == QLatin1Char('f') ? QString::number(f) : QString::number(qint32(v)));
  }
  return out;
}

QStringList AskOscStatus(quint16 port) {
  QUdpSocket client;
  client.bind(QHostAddress::LocalHost, 0);
  client.writeDatagram(QByteArray("/pelmora/status\0,\0\0\0", 20), QHostAddress::LocalHost, port);
  if (!client.waitForReadyRead(2000)) return {};
  return OscArguments(client.receiveDatagram().data());
}

// The music's position as /api/status gives it, and the master's place at
// the middle of the request, ms.
struct MusicSample {
  qint64 atNs = 0;
  double masterMs = 0;
  qint64 mediaMs = -1;
};

MusicSample SampleMusic(quint16 http, const CTestMaster& master) {
  MusicSample m;
  const qint64 before = CBoardTap::SteadyNs();
  QProcess curl;
  curl.start(QStringLiteral("curl"), {"-s", QStringLiteral("http://127.0.0.1:%1/api/status").arg(http)});
  if (!curl.waitForFinished(5000)) return m;
  m.atNs = (before + CBoardTap::SteadyNs()) / 2;
  m.masterMs = double(m.atNs - master.zeroNs) * master.rate / 1e6;
  m.mediaMs = QJsonDocument::fromJson(curl.readAllStandardOutput()).object().value(QStringLiteral("mediaMs")).toInteger(-1);
  return m;
}

// The farthest the music was from the master over samples taken from
// `fromNs` until the master's thread ends, one every 150 ms.
double WorstMusicOffMs(quint16 http, CTestMaster& master, qint64 fromNs, qint64 untilNs, QStringList* seen) {
  double worst = 0;
  while (CBoardTap::SteadyNs() < untilNs) {
    const MusicSample m = SampleMusic(http, master);
    if (m.atNs >= fromNs && m.atNs < untilNs) {
      const double off = m.mediaMs < 0 ? 1e9 : double(m.mediaMs) - m.masterMs;
      *seen << QString::number(off, 'f', 1);
      worst = std::max(worst, std::abs(off));
    }
    QTest::qWait(150);
  }
  return worst;
}

}  // namespace

class TestSyncRemote : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir m_dir;

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Program()).isExecutable(), QStringLiteral("build the program: cmake --build build --target pelmora"));
    WriteSyncRows(m_dir.filePath(QStringLiteral("show1.db")), 500);
    WriteSyncRows(m_dir.filePath(QStringLiteral("long.db")), 2000);
  }

  void followsAMasterFastOrSlow_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<int>("offsetMs");
    QTest::newRow("0.1 % fast") << 1.001 << false << 0;
    QTest::newRow("0.1 % slow, 20,000 garbage datagrams") << 0.999 << true << 0;
    QTest::newRow("0.1 % fast, 40 ms later") << 1.001 << false << 40;
  }
  // 400 rows of 20 ms (8 s): every row sent once, in order, from line 1;
  // their end bytes within 5 ms of the master's timeline (p99), none beyond 10 ms.
  void followsAMasterFastOrSlow() {
    QFETCH(double, rate);
    QFETCH(bool, garbage);
    QFETCH(int, offsetMs);
    const quint16 port = FreeUdpPort();
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    QStringList args{"--play", m_dir.filePath(QStringLiteral("show1.db")), "--port", tap.pty.SlavePath(),
                     "--sync-remote", QString::number(port)};
    if (offsetMs) args << "--sync-offset" << QString::number(offsetMs);
    const quint16 http = garbage ? FreeTcpPort() : 0, osc = garbage ? FreeUdpPort() : 0;
    if (garbage) args << "--http" << QString::number(http) << "--osc" << QString::number(osc);
    StartPlayer(p, args);
    QVERIFY(p.waitForStarted());
    QTest::qWait(700);  // listening by now; the file waits for the master
    QCOMPARE(tap.Messages(), 0);
    CTestMaster master(port, "show1.fseq");
    master.rate = rate;
    master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;  // its first move comes as soon as ours can
    master.Run(0, 399, true);
    QJsonObject sync;
    QStringList oscStatus;
    if (garbage) {
      SendGarbage(master, 20000, 4000);
      QProcess curl;  // while the master still plays
      curl.start(QStringLiteral("curl"), {"-s", QStringLiteral("http://127.0.0.1:%1/api/status").arg(http)});
      QVERIFY(curl.waitForFinished(5000));
      sync = QJsonDocument::fromJson(curl.readAllStandardOutput()).object().value(QStringLiteral("sync")).toObject();
      oscStatus = AskOscStatus(osc);
    }
    master.Join();
    QTest::qWait(300);
    const int messages = tap.Messages();
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    const Followed f = Against(tap, master, 0, qint64(offsetMs) * kMs);
    // The stop after row 400 (line 400 is the master's last) ends the rows.
    QVERIFY2(messages >= 399 && messages <= 401, qPrintable(QString::number(messages)));
    for (int i = 0; i < 399; ++i) QCOMPARE(f.rows[i], i);
    if (garbage) {
      // Whom it follows, in step, the garbage counted and nothing more.
      QCOMPARE(sync.value(QStringLiteral("following")).toString(), QStringLiteral("127.0.0.1"));
      QCOMPARE(sync.value(QStringLiteral("state")).toString(), QStringLiteral("in step"));
      QVERIFY(std::abs(sync.value(QStringLiteral("offsetMs")).toDouble()) < 5);
      const qint64 age = sync.value(QStringLiteral("lastPacketAgeMs")).toInteger(-1);
      QVERIFY2(age >= 0 && age < 400, qPrintable(QString::number(age)));
      QVERIFY(sync.value(QStringLiteral("dropped")).toInteger() >= 19900);
      QVERIFY(sync.value(QStringLiteral("taken")).toInteger() >= 20);
      // OSC's status says the same: playing, line, rows, mediaMs, then the sync fields.
      QCOMPARE(oscStatus.size(), 11);
      QCOMPARE(oscStatus.value(0), QStringLiteral("/pelmora/status"));
      QCOMPARE(oscStatus.value(5), QStringLiteral("127.0.0.1"));
      const int oscAge = oscStatus.value(6).toInt();
      QVERIFY2(oscAge >= 0 && oscAge < 400, qPrintable(oscStatus.join(QLatin1Char(' '))));
      QVERIFY(std::abs(oscStatus.value(7).toDouble()) < 5);
      QCOMPARE(oscStatus.value(8), QStringLiteral("in step"));
      QVERIFY(oscStatus.value(9).toInt() >= 20);
      QVERIFY(oscStatus.value(10).toInt() >= 19000);
    }
    QVERIFY2(f.p99Ns < 5 * kMs && f.worstNs < 10 * kMs,
             qPrintable(QStringLiteral("p99 %1 ms, worst %2 ms").arg(f.p99Ns / 1e6).arg(f.worstNs / 1e6)));
  }

  // Sync packets only, from 30 s on: the first row is the one the master
  // reaches next, in step at once, and so are the rows after it.
  void joinsLate() {
    const quint16 port = FreeUdpPort();
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    StartPlayer(p, {"--play", m_dir.filePath(QStringLiteral("long.db")), "--port", tap.pty.SlavePath(),
                    "--sync-remote", QString::number(port)});
    QVERIFY(p.waitForStarted());
    QTest::qWait(700);
    CTestMaster master(port, "long.fseq");
    master.zeroNs = CBoardTap::SteadyNs() - 30000 * kMs;
    master.Run(1500, 1650, false);  // 30 s to 33 s
    master.Join();
    QTest::qWait(200);
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    const int first = RowOfFirstMessage(tap.Bytes(), 1500, 1520);
    QVERIFY2(first >= 1500 && first <= 1505, qPrintable(QString::number(first)));
    const Followed f = Against(tap, master, first);
    QVERIFY(f.rows.size() >= 140);
    for (int i = 0; i < f.rows.size() - 1; ++i) QCOMPARE(f.rows[i], first + i);
    QVERIFY2(std::llabs(f.offNs[0]) < 5 * kMs, qPrintable(QString::number(f.offNs[0] / 1e6)));
    QVERIFY2(f.p99Ns < 5 * kMs, qPrintable(QString::number(f.p99Ns / 1e6)));
  }

  // A tone of 20 s made here goes with the rows (no sound card: it plays on
  // the media clock). The master starts at 0, then moves on by 3 s at 3.1 s
  // (another master from there, no stop between): the music starts with
  // it and is set to its place, within 60 ms of it from a second on (a seek settles in half of one).
  void musicFollowsTheMaster() {
    const QString song = m_dir.filePath(QStringLiteral("song.wav"));
    QVERIFY(QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "1", song, "synth", "20", "sine", "440"}) == 0);
    const quint16 port = FreeUdpPort(), http = FreeTcpPort();
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    StartPlayer(p, {"--play", m_dir.filePath(QStringLiteral("show1.db")), "--port", tap.pty.SlavePath(), "--media", song,
                    "--sync-remote", QString::number(port), "--http", QString::number(http)});
    QVERIFY(p.waitForStarted());
    QTest::qWait(1500);  // the medium opened by now
    CTestMaster first(port, "show1.fseq");
    first.sendsStop = false;
    first.Send(SyncBytes(3, 0, 0, "show1.fseq"));  // open: the music is prepared now
    QTest::qWait(800);
    first.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
    first.Run(0, 150, true);
    QStringList seen;
    const double worstFirst = WorstMusicOffMs(http, first, first.zeroNs + 1000 * kMs, first.TimeOf(3000 * kMs), &seen);
    first.Join();
    CTestMaster moved(port, "show1.fseq");
    moved.zeroNs = first.zeroNs - 3000 * kMs;
    moved.Run(305, 450, false);
    seen << QStringLiteral("|");
    const double worstMoved =
        WorstMusicOffMs(http, moved, moved.TimeOf(6100 * kMs) + 1000 * kMs, moved.TimeOf(9000 * kMs), &seen);
    moved.Join();
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    qInfo("music less the master, ms: %s", qPrintable(seen.join(QLatin1Char(' '))));
    QVERIFY2(worstFirst < 60 && worstMoved < 60, qPrintable(seen.join(QLatin1Char(' '))));
    QVERIFY(tap.Messages() > 250);
  }

  // With a lead-in of 600 ms, the master's open sends the slow move to the
  // first row's pose at once; its start 800 ms later plays the rows in step
  // from row 0, not a lead-in later.
  void leadInGoesOutAtTheOpen() {
    const quint16 port = FreeUdpPort();
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    StartPlayer(p, {"--play", m_dir.filePath(QStringLiteral("show1.db")), "--port", tap.pty.SlavePath(), "--lead-in", "600",
                    "--sync-remote", QString::number(port)});
    QVERIFY(p.waitForStarted());
    QTest::qWait(700);
    CTestMaster master(port, "show1.fseq");
    const qint64 openNs = CBoardTap::SteadyNs();
    master.Send(SyncBytes(3, 0, 0, "show1.fseq"));
    QVERIFY(tap.WaitForMessages(1, 2000));
    const qint64 leadInNs = tap.EndsNs().value(0) - openNs;
    QTest::qWait(800);
    const int before = tap.Messages();
    master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
    master.Run(0, 100, true);
    master.Join();
    QTest::qWait(200);
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(before, 1);
    QVERIFY2(leadInNs < 100 * kMs, qPrintable(QString::number(leadInNs / 1e6)));
    // The rows after the lead-in's move: row 0 (already at its pose: the
    // message of no change), then row 1 on the master's timeline.
    const QByteArray bytes = tap.Bytes();
    const QList<qint64> ends = tap.EndsNs();
    QVERIFY(bytes.startsWith(QByteArray::fromHex("021ede001eff" "0201ff")));
    const int third = int(bytes.indexOf(char(255), 9));
    QCOMPARE(quint8(bytes[third - 1]), quint8(SyncRowPosition(1)));
    const qint64 off = ends.value(2) - master.TimeOf(kStepMs * kMs);
    QVERIFY2(std::llabs(off) < 5 * kMs, qPrintable(QString::number(off / 1e6)));
  }

  // A master naming a file no sequence here has: nothing plays.
  void anUnknownFileStartsNothing() {
    const quint16 port = FreeUdpPort();
    CBoardTap tap;
    QProcess p;
    StartPlayer(p, {"--play", m_dir.filePath(QStringLiteral("show1.db")), "--port", tap.pty.SlavePath(),
                    "--sync-remote", QString::number(port)});
    QVERIFY(p.waitForStarted());
    QTest::qWait(700);
    CTestMaster master(port, "other.fseq");
    master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
    master.Run(0, 40, true);
    master.Join();
    QTest::qWait(200);
    QCOMPARE(tap.Messages(), 0);
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
  }

  // Two of this program: one leads on its board, one follows on its own;
  // every row on both, in order, their end bytes within 5 ms (p99) of each
  // other. The leader's packets, read here as the published layout lays
  // them out: open, start, then syncs at frames 4, 8 … 32, 42, 52 …, each
  // saying the leader's place within 3 ms of its board's (the frame's row's
  // place less how long before that row's end byte it came), then a stop.
  void followsAnotherOfItself() {
    const quint16 port = FreeUdpPort();
    CPacketWatch watch;
    QVERIFY(watch.port != 0);
    const quint16 watchPort = watch.port;
    CBoardTap leaderTap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    CBoardTap followerTap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    const QString file = m_dir.filePath(QStringLiteral("show1.db"));
    QProcess follower, leader;
    StartPlayer(follower, {"--play", file, "--port", followerTap.pty.SlavePath(), "--sync-remote", QString::number(port)});
    QVERIFY(follower.waitForStarted());
    QTest::qWait(700);
    StartPlayer(leader, {"--play", file, "--port", leaderTap.pty.SlavePath(), "--sync-master",
                         QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(port).arg(watchPort)});
    QVERIFY(leader.waitForFinished(20000));
    QCOMPARE(leader.exitCode(), 0);
    const QList<std::pair<qint64, MultiSync::Packet>> heard = watch.Stop();
    QTest::qWait(300);
    QVERIFY(SignalChild(follower, SIGTERM));
    QVERIFY(follower.waitForFinished(5000));
    QCOMPARE(leaderTap.Messages(), 500);
    QCOMPARE(followerTap.Messages(), 500);
    QCOMPARE(followerTap.Bytes(), leaderTap.Bytes());
    const QList<qint64> a = leaderTap.EndsNs(), b = followerTap.EndsNs();
    std::vector<qint64> off;
    for (int i = 0; i < a.size(); ++i) off.push_back(std::llabs(a[i] - b[i]));
    std::sort(off.begin(), off.end());
    QVERIFY2(off[off.size() * 99 / 100] < 5 * kMs && off.back() < 10 * kMs,
             qPrintable(QStringLiteral("p99 %1 ms, worst %2 ms").arg(off[off.size() * 99 / 100] / 1e6).arg(off.back() / 1e6)));

    QVERIFY(heard.size() > 40);
    QCOMPARE(int(heard[0].second.type), int(MultiSync::SyncType::Open));
    QCOMPARE(int(heard[1].second.type), int(MultiSync::SyncType::Start));
    QCOMPARE(heard[1].second.fileName, QStringLiteral("show1.db"));
    QCOMPARE(int(heard.last().second.type), int(MultiSync::SyncType::Stop));
    quint32 expected = 4;
    for (int i = 2; i < heard.size() - 1; ++i) {
      const MultiSync::Packet& p = heard[i].second;
      QCOMPARE(int(p.type), int(MultiSync::SyncType::Sync));
      QCOMPARE(p.frame, expected);
      expected += expected < 32 ? 4 : 10;
      // The leader's board at the packet: its row's place less how long before that row's end byte it came.
      const qint64 boardPlace = qint64(p.frame) * kStepMs * kMs - (a[int(p.frame)] - heard[i].first);
      QVERIFY2(std::llabs(qint64(double(p.seconds) * 1e9) - boardPlace) < 3 * kMs,
               qPrintable(QStringLiteral("frame %1: %2 s against %3 s").arg(p.frame).arg(p.seconds).arg(boardPlace / 1e9)));
    }
    QVERIFY(expected > 490);
  }

  void badOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no port") << QStringList{"--sync-remote", "x"};
    QTest::newRow("offset alone") << QStringList{"--sync-offset", "10"};
    QTest::newRow("map without =") << QStringList{"--sync-remote", "9", "--sync-map", "a"};
    QTest::newRow("beyond loopback without --allow") << QStringList{"--sync-remote", "9", "--listen", "0.0.0.0"};
    QTest::newRow("a master that is no address") << QStringList{"--sync-master", "nowhere"};
    QTest::newRow("a master's port out of range") << QStringList{"--sync-master", "127.0.0.1:70000"};
    QTest::newRow("a frame of 30 ms") << QStringList{"--sync-master", "127.0.0.1", "--sync-step", "30"};
  }
  void badOptions() {
    QFETCH(QStringList, args);
    QProcess p;
    StartPlayer(p, QStringList{"--play", m_dir.filePath(QStringLiteral("show1.db")), "--port", "/dev/null"} + args);
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 2);
  }
};

QTEST_GUILESS_MAIN(TestSyncRemote)
#include "tst_sync_remote.moc"
