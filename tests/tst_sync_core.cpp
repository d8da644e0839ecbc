// Following a MultiSync master without a line or a socket: packets read and
// written against bytes laid out here from the published layout, the bad
// ones refused for their reason; a master's file names mapped to sequence
// files on disk; the slewing clock against a simulated master whose clock
// runs 0.1 % fast or slow for ten minutes, and one that is found off by less
// and by more than the seek threshold.
#include "play/MusicFollow.h"
#include "sync/MultiSyncPacket.h"
#include "sync/SlewClock.h"
#include "sync/SyncFiles.h"
#include "sync/WindowSyncSettings.h"
#include "support/SequenceFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 kMs = 1000000;

// A sync packet laid out byte by byte as the Falcon Player's control header says.
QByteArray SyncBytes(quint8 syncType, quint8 fileType, quint32 frame, float seconds, const QByteArray& name) {
  QByteArray b("FPPD");
  b.append(char(1));
  const int length = 10 + int(name.size()) + 1;
  b.append(char(length & 0xff)).append(char(length >> 8));
  b.append(char(syncType)).append(char(fileType));
  for (int i = 0; i < 4; ++i) b.append(char((frame >> (8 * i)) & 0xff));
  quint32 bits;
  std::memcpy(&bits, &seconds, 4);
  for (int i = 0; i < 4; ++i) b.append(char((bits >> (8 * i)) & 0xff));
  return b + name + '\0';
}

struct RowRun {
  qint64 worstNs = 0;       // the farthest a row's due was from the master's time for it (after settling)
  qint64 p99Ns = 0;
  qint64 widestStepNs = 0;  // the most two rows' spacing differed from the rows' own
  int seeks = 0;
};

// `rows` rows of 20 ms followed against a master at `rate` that sends every
// 200 ms, each packet late by up to `jitterMs`; this player starts `startOffMs`
// behind the master's place (negative: ahead). Rows from `settleRows` on are
// held against the master's timeline.
RowRun FollowMaster(double rate, int rows, double startOffMs, int settleRows, double jitterMs = 2,
                    qint64 offsetNs = 0) {
  CSlewClock clock;
  clock.SetOffsetNs(offsetNs);
  QRandomGenerator random(7);
  const qint64 t0 = 1000 * kMs;  // the master's place 0
  const qint64 spacing = 20 * kMs;
  qint64 nextSendNs = t0;
  auto hearUntil = [&](qint64 untilNs) {
    for (; nextSendNs <= untilNs; nextSendNs += 200 * kMs) {
      const qint64 at = nextSendNs + qint64(random.bounded(jitterMs) * kMs);
      clock.Heard(qint64(std::llround(double(nextSendNs - t0) * rate)), at);
    }
  };
  RowRun run;
  std::vector<qint64> errors;
  qint64 planned = t0 + qint64(startOffMs * kMs), previous = -1;
  for (int k = 0; k < rows; ++k) {
    hearUntil(planned - 5 * kMs);
    const qint64 place = k * spacing;
    const CPlayClock::Turn turn = clock.Follow({place, planned, spacing, false});
    if (turn.seek) ++run.seeks;
    const qint64 due = turn.dueNs;
    if (previous >= 0) run.widestStepNs = std::max(run.widestStepNs, std::llabs(due - previous - spacing));
    const qint64 masterTime = t0 + qint64(std::llround(double(place) / rate)) + offsetNs;
    if (k >= settleRows) errors.push_back(std::llabs(due - masterTime));
    previous = due;
    planned = due + spacing;
  }
  std::sort(errors.begin(), errors.end());
  run.worstNs = errors.empty() ? 0 : errors.back();
  run.p99Ns = errors.empty() ? 0 : errors[errors.size() * 99 / 100];
  return run;
}

}  // namespace

class TestSyncCore : public QObject {
  Q_OBJECT
 private slots:
  void readsPacketsLaidOutByHand_data();
  void readsPacketsLaidOutByHand();
  void writesTheSameBytes();
  void refusesBadPackets_data();
  void refusesBadPackets();
  void refusesRandomBytes();
  void mapsFileNames_data();
  void mapsFileNames();
  void followsAMasterFastOrSlowForTenMinutes_data();
  void followsAMasterFastOrSlowForTenMinutes();
  void slewsBelowTheSeekThresholdAndSeeksAbove_data();
  void slewsBelowTheSeekThresholdAndSeeksAbove();
  void offsetMakesThisPlayerLater();
  void firstRowWaitsForAMasterBehindIt();
  void aMasterThatMovesStartsAFreshLine();
  void musicFollowsTheClock_data();
  void musicFollowsTheClock();
  void musicSettlesAfterASeek();
  void windowSettingsChecked_data();
  void windowSettingsChecked();
  void windowSettingsKeptInTheirSection();
};

void TestSyncCore::readsPacketsLaidOutByHand_data() {
  QTest::addColumn<int>("syncType");
  QTest::addColumn<int>("fileType");
  QTest::addColumn<quint32>("frame");
  QTest::addColumn<float>("seconds");
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("start") << 0 << 0 << 0u << 0.0f << QByteArray("show1.fseq");
  QTest::newRow("stop") << 1 << 0 << 1500u << 30.0f << QByteArray("show1.fseq");
  QTest::newRow("sync") << 2 << 0 << 4u << 0.08f << QByteArray("a b.fseq");
  QTest::newRow("open media") << 3 << 1 << 0u << 0.0f << QByteArray("song.mp3");
  QTest::newRow("utf-8 name") << 2 << 1 << 0xfffffff0u << 600.25f << QByteArray("\xe6\xbc\x94\xe5\x87\xba.mp3");
}

void TestSyncCore::readsPacketsLaidOutByHand() {
  QFETCH(int, syncType);
  QFETCH(int, fileType);
  QFETCH(quint32, frame);
  QFETCH(float, seconds);
  QFETCH(QByteArray, name);
  const MultiSync::Read r = MultiSync::Decode(SyncBytes(quint8(syncType), quint8(fileType), frame, seconds, name));
  QCOMPARE(int(r.refusal), int(MultiSync::Refusal::None));
  QCOMPARE(int(r.packet.type), syncType);
  QCOMPARE(int(r.packet.file), fileType);
  QCOMPARE(r.packet.frame, frame);
  QCOMPARE(r.packet.seconds, seconds);
  QCOMPARE(r.packet.fileName, QString::fromUtf8(name));
}

void TestSyncCore::writesTheSameBytes() {
  MultiSync::Packet p;
  p.type = MultiSync::SyncType::Sync;
  p.file = MultiSync::FileType::Sequence;
  p.frame = 1234;
  p.seconds = 24.68f;
  p.fileName = QStringLiteral("show1.fseq");
  QCOMPARE(MultiSync::Encode(p), SyncBytes(2, 0, 1234, 24.68f, "show1.fseq"));
  QCOMPARE(MultiSync::Encode(p).toHex(' '),
           QByteArray("46 50 50 44 01 15 00 02 00 d2 04 00 00 a4 70 c5 41 73 68 6f 77 31 2e 66 73 65 71 00"));
}

void TestSyncCore::refusesBadPackets_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("refusal");
  const QByteArray good = SyncBytes(2, 0, 40, 0.8f, "show1.fseq");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  QTest::newRow("empty") << QByteArray() << int(MultiSync::Refusal::Short);
  QTest::newRow("header only") << good.left(7) << int(MultiSync::Refusal::Short);
  QTest::newRow("cut in the fixed part") << good.left(12) << int(MultiSync::Refusal::Short);
  QTest::newRow("shorter than its length") << good.left(good.size() - 3) << int(MultiSync::Refusal::Short);
  QTest::newRow("not FPPD") << QByteArray("FPPX") + good.mid(4) << int(MultiSync::Refusal::OtherType);
  QByteArray command = good;
  command[4] = 0;
  QTest::newRow("command packet") << command << int(MultiSync::Refusal::OtherType);
  QByteArray discovery = good;
  discovery[4] = 4;
  QTest::newRow("discovery packet") << discovery << int(MultiSync::Refusal::OtherType);
  QTest::newRow("unknown sync type") << SyncBytes(7, 0, 40, 0.8f, "x.fseq") << int(MultiSync::Refusal::OtherType);
  QTest::newRow("unknown file type") << SyncBytes(2, 5, 40, 0.8f, "x.fseq") << int(MultiSync::Refusal::OtherType);
  QTest::newRow("NaN") << SyncBytes(2, 0, 40, nan, "x.fseq") << int(MultiSync::Refusal::BadTime);
  QTest::newRow("infinite") << SyncBytes(2, 0, 40, inf, "x.fseq") << int(MultiSync::Refusal::BadTime);
  QTest::newRow("negative") << SyncBytes(2, 0, 40, -0.5f, "x.fseq") << int(MultiSync::Refusal::BadTime);
  QTest::newRow("no name") << SyncBytes(2, 0, 40, 0.8f, "") << int(MultiSync::Refusal::NoName);
}

void TestSyncCore::refusesBadPackets() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, refusal);
  QCOMPARE(int(MultiSync::Decode(bytes).refusal), refusal);
}

// Random datagrams are never read as a sync packet, and reading them never
// goes beyond their bytes (run under a sanitizer to see the second).
void TestSyncCore::refusesRandomBytes() {
  QRandomGenerator random(39);
  int taken = 0;
  for (int i = 0; i < 20000; ++i) {
    QByteArray b(int(random.bounded(64)), Qt::Uninitialized);
    for (char& c : b) c = char(random.bounded(256));
    if (i % 2 && b.size() >= 5) std::memcpy(b.data(), "FPPD\x01", 5);  // half of them look like the header
    const MultiSync::Read r = MultiSync::Decode(b);
    if (r.refusal == MultiSync::Refusal::None) {
      ++taken;
      QVERIFY(std::isfinite(r.packet.seconds) && r.packet.seconds >= 0);
      QVERIFY(!r.packet.fileName.isEmpty());
    }
  }
  QVERIFY(taken < 20000);
}

void TestSyncCore::mapsFileNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("expected");  // a file in the folder, empty: none
  QTest::newRow("the given sequence by its base name") << "show1.fseq" << "show1.pel";
  QTest::newRow("media naming it") << "show1.mp3" << "show1.pel";
  QTest::newRow("the given sequence's own name") << "show1.pel" << "show1.pel";
  QTest::newRow("another sequence beside it") << "scene2.fseq" << "scene2.db";
  QTest::newRow("not a sequence, same base name") << "song.fseq" << "";
  QTest::newRow("nothing of that name") << "other.fseq" << "";
  QTest::newRow("a folder in the name counts for nothing") << "/etc/scene2.fseq" << "scene2.db";
  QTest::newRow("a way out of the folder") << "../show1.fseq" << "show1.pel";
  QTest::newRow("a wildcard") << "*.fseq" << "";
  QTest::newRow("mapped by name") << "Intro Song.mp3" << "scene2.db";
  QTest::newRow("mapped by base name") << "finale.fseq" << "show1.pel";
}

void TestSyncCore::mapsFileNames() {
  QFETCH(QString, name);
  QFETCH(QString, expected);
  QTemporaryDir dir;
  MakeStepSequence(dir.filePath(QStringLiteral("show1.pel")), {200});
  MakeStepSequence(dir.filePath(QStringLiteral("scene2.db")), {200});
  QFile song(dir.filePath(QStringLiteral("song.mp3")));
  QVERIFY(song.open(QIODevice::WriteOnly));
  song.write("ID3 not a sequence");
  song.close();
  QString mapName, mapFile;
  QVERIFY(ReadSyncMap(QStringLiteral("Intro Song.mp3=") + dir.filePath(QStringLiteral("scene2.db")), &mapName, &mapFile));
  QMap<QString, QString> mapped{{mapName, mapFile}, {QStringLiteral("finale"), dir.filePath(QStringLiteral("show1.pel"))}};
  const CSyncFiles files(dir.filePath(QStringLiteral("show1.pel")), mapped);
  QCOMPARE(files.FileFor(name), expected.isEmpty() ? QString() : dir.filePath(expected));
}

void TestSyncCore::followsAMasterFastOrSlowForTenMinutes_data() {
  QTest::addColumn<double>("rate");
  QTest::newRow("0.1 % fast") << 1.001;
  QTest::newRow("0.1 % slow") << 0.999;
  QTest::newRow("in step") << 1.0;
}

// Ten minutes of 20 ms rows: every row within 1 ms of the master's time for
// it once settled (after 2 s), spaced never more than 1 % off its own, no seek.
void TestSyncCore::followsAMasterFastOrSlowForTenMinutes() {
  QFETCH(double, rate);
  const RowRun run = FollowMaster(rate, 30000, 0, 100);
  QCOMPARE(run.seeks, 0);
  QVERIFY2(run.worstNs < 1 * kMs, qPrintable(QString::number(run.worstNs)));
  QVERIFY2(run.widestStepNs <= 200 * 1000, qPrintable(QString::number(run.widestStepNs)));
}

void TestSyncCore::slewsBelowTheSeekThresholdAndSeeksAbove_data() {
  QTest::addColumn<double>("offMs");
  QTest::addColumn<bool>("seeks");
  QTest::newRow("50 ms behind") << 50.0 << false;
  QTest::newRow("90 ms ahead") << -90.0 << false;
  QTest::newRow("150 ms behind") << 150.0 << true;
  QTest::newRow("120 ms ahead") << -120.0 << true;
}

// Off by less than 100 ms: no row moves by more than 1 % of its spacing and
// the rows are in step within 1 ms after 600 rows; off by more: a seek.
void TestSyncCore::slewsBelowTheSeekThresholdAndSeeksAbove() {
  QFETCH(double, offMs);
  QFETCH(bool, seeks);
  const RowRun run = FollowMaster(1.001, 2000, offMs, 600);
  if (seeks) {
    QVERIFY(run.seeks > 0);
    return;
  }
  QCOMPARE(run.seeks, 0);
  QVERIFY(run.widestStepNs <= 200 * 1000);
  QVERIFY2(run.worstNs < 1 * kMs, qPrintable(QString::number(run.worstNs)));
}

void TestSyncCore::offsetMakesThisPlayerLater() {
  const RowRun run = FollowMaster(0.999, 3000, 30, 200, 2, 30 * kMs);
  QCOMPARE(run.seeks, 0);
  QVERIFY2(run.worstNs < 1 * kMs, qPrintable(QString::number(run.worstNs)));
  CSlewClock clock;
  clock.SetOffsetNs(30 * kMs);
  clock.Heard(10000 * kMs, 5000 * kMs);
  QCOMPARE(clock.TimeOf(10000 * kMs), 5030 * kMs);
  QCOMPARE(clock.PlaceAt(5030 * kMs), 10000 * kMs);
}

// A late join: the first row at a place the master has not reached comes when
// it does; one the master passed long ago seeks.
void TestSyncCore::firstRowWaitsForAMasterBehindIt() {
  CSlewClock clock;
  clock.Heard(30000 * kMs, 100000 * kMs);  // at 30 s of its file
  const CPlayClock::Turn waits = clock.Follow({30040 * kMs, 100013 * kMs, 20 * kMs, true});
  QCOMPARE(waits.dueNs, 100040 * kMs);
  QVERIFY(!waits.seek);
  const CPlayClock::Turn late = clock.Follow({30000 * kMs, 100013 * kMs, 20 * kMs, true});
  QCOMPARE(late.dueNs, 100013 * kMs);
  QVERIFY(!late.seek);
  QVERIFY(clock.Follow({0, 100013 * kMs, 20 * kMs, true}).seek);
}

void TestSyncCore::aMasterThatMovesStartsAFreshLine() {
  CSlewClock clock;
  for (int i = 0; i < 20; ++i) clock.Heard(i * 200 * kMs, 1000 * kMs + i * 200 * kMs);
  clock.Heard(60000 * kMs, 1000 * kMs + 20 * 200 * kMs);  // the master jumped to 60 s
  QCOMPARE(clock.PlaceAt(1000 * kMs + 20 * 200 * kMs), 60000 * kMs);
  QCOMPARE(clock.Rate(), 1.0);
}

// Music held at 2 s, 40 ms after the board, a start-up lag of 30 ms: what
// it is told for the clock's place now (the place a lag on is 30 ms further).
void TestSyncCore::musicFollowsTheClock_data() {
  QTest::addColumn<bool>("playing");
  QTest::addColumn<int>("placeMs");
  QTest::addColumn<int>("positionMs");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("toMs");
  QTest::newRow("held, the clock short of its place") << false << 2000 << -1 << int(CMusicFollow::Step::Wait) << -1;
  QTest::newRow("held, the clock a lag short of it") << false << 2010 << -1 << int(CMusicFollow::Step::Start) << -1;
  QTest::newRow("held, the clock past it: from the clock's place")
      << false << 3000 << -1 << int(CMusicFollow::Step::Start) << 2990;
  QTest::newRow("playing within 50 ms") << true << 5000 << 4910 << int(CMusicFollow::Step::Wait) << -1;
  QTest::newRow("playing 51 ms behind") << true << 5000 << 4909 << int(CMusicFollow::Step::Seek) << 4990;
  QTest::newRow("playing 2 s ahead") << true << 5000 << 6960 << int(CMusicFollow::Step::Seek) << 4990;
}

void TestSyncCore::musicFollowsTheClock() {
  QFETCH(bool, playing);
  QFETCH(int, placeMs);
  QFETCH(int, positionMs);
  QFETCH(int, kind);
  QFETCH(int, toMs);
  CMusicFollow follow;
  if (playing) follow.BeginPlaying(40, 30);
  else follow.Begin(2000, 40, 30);
  const qint64 now = 500000 * kMs;
  const CMusicFollow::Step step = follow.Next(now, placeMs * kMs, (placeMs + 30) * kMs, positionMs);
  QCOMPARE(int(step.kind), kind);
  QCOMPARE(step.toMs, qint64(toMs));
  QCOMPARE(follow.Started(), playing || kind == int(CMusicFollow::Step::Start));
}

// After a start or a seek the medium is left alone for half a second, then judged again.
void TestSyncCore::musicSettlesAfterASeek() {
  CMusicFollow follow;
  follow.Begin(0, 0, 0);
  const qint64 t0 = 100000 * kMs;
  QCOMPARE(follow.Next(t0, 0, 0, -1).kind, CMusicFollow::Step::Start);
  QCOMPARE(follow.Next(t0 + 499 * kMs, 499 * kMs, 499 * kMs, 0).kind, CMusicFollow::Step::Wait);
  QCOMPARE(follow.Next(t0 + 500 * kMs, 500 * kMs, 500 * kMs, 0).kind, CMusicFollow::Step::Seek);
  QCOMPARE(follow.Next(t0 + 900 * kMs, 900 * kMs, 900 * kMs, 0).kind, CMusicFollow::Step::Wait);
  QCOMPARE(follow.Next(t0 + 1000 * kMs, 1000 * kMs, 1000 * kMs, 990).kind, CMusicFollow::Step::Wait);
  QCOMPARE(follow.Seeks(), qint64(1));
}

void TestSyncCore::windowSettingsChecked_data() {
  QTest::addColumn<QString>("lead");
  QTest::addColumn<int>("offsetMs");
  QTest::addColumn<QString>("ltcOffset");
  QTest::addColumn<int>("fault");
  QTest::newRow("all empty") << QString() << 0 << QString() << int(SyncSettingFault::None);
  QTest::newRow("two players") << "127.0.0.1,127.0.0.2:32321" << -40 << "01:00:00:00" << int(SyncSettingFault::None);
  QTest::newRow("a port that is no number") << "127.0.0.1:x" << 0 << QString() << int(SyncSettingFault::Lead);
  QTest::newRow("no address") << "nowhere" << 0 << QString() << int(SyncSettingFault::Lead);
  QTest::newRow("offset beyond 10 s") << QString() << 10001 << QString() << int(SyncSettingFault::Offset);
  QTest::newRow("timecode of three fields") << QString() << 0 << "01:00:00" << int(SyncSettingFault::LtcOffset);
}

void TestSyncCore::windowSettingsChecked() {
  QFETCH(QString, lead);
  QFETCH(int, offsetMs);
  QFETCH(QString, ltcOffset);
  QFETCH(int, fault);
  WindowSyncSettings s;
  s.lead = lead;
  s.offsetMs = offsetMs;
  s.ltcOffset = ltcOffset;
  QCOMPARE(int(CheckWindowSync(s)), fault);
}

// Written and read back through config.ini's "[同步]", beside another
// section that is left as it was; a file without the section reads as none.
void TestSyncCore::windowSettingsKeptInTheirSection() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("[a]\r\nb=1\r\n");
  f.close();
  CIniFile ini;
  ini.SetFileName(path);
  QVERIFY(!ReadWindowSync(ini.Read()).Any());
  WindowSyncSettings s;
  s.followPort = 32320;
  s.lead = QStringLiteral("127.0.0.1:40000");
  s.offsetMs = -25;
  s.ltcSource = QStringLiteral("default");
  s.ltcOffset = QStringLiteral("01:00:00:00");
  ini.Read();
  QVERIFY(ini.WriteStrings(WindowSyncEdits(s)));
  CIniFile again;
  again.SetFileName(path);
  const CIniSnapshot now = again.Read();
  const WindowSyncSettings r = ReadWindowSync(now);
  QCOMPARE(r.followPort, quint16(32320));
  QCOMPARE(r.lead, s.lead);
  QCOMPARE(r.offsetMs, -25);
  QCOMPARE(r.ltcSource, s.ltcSource);
  QCOMPARE(r.ltcOffset, s.ltcOffset);
  QCOMPARE(now.GetString(QStringLiteral("a"), QStringLiteral("b"), {}), QStringLiteral("1"));
  const SyncOptions o = ToSyncOptions(r);
  QVERIFY(o.Following() && o.Leading() && o.Chasing());
  QCOMPARE(o.masterTargets.value(0).port, quint16(40000));
  QCOMPARE(o.ltc.offset.hours, 1);
}

QTEST_GUILESS_MAIN(TestSyncCore)
#include "tst_sync_core.moc"
