// The virtual board's channels over time, on a clock the test moves: timed
// moves, direct moves, rate codes, and data files played from memory.
#include "tools/vboard/BoardSession.h"

#include <QtTest>

namespace {
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

const char kPose[] = "0232C90082DC0419D00FFAFF";           // ch1 130, ch5 25, ch16 250 over 1000 ms
const char kWorkedFile[] = "0032C90082FF19DB0164FF19FFFE";  // 1000 ms, 500 ms, 500 ms

// A board on a clock of the test's own, logging into a list.
struct Board {
  qint64 now = 7000;
  QList<BoardLogEntry> log;
  CBoardSession session{[this] { return now; }, [this](const BoardLogEntry& e) { log << e; }};

  double At(int channel) const { return session.Motion().ExactPosition(channel - 1, now); }
  void Play(const char* hex, bool loop) {
    DataFileCheck file;
    file.binPath = QStringLiteral("data_H.bin");
    file.binRead = true;
    file.content = ParseDataFile(H(hex));
    session.Play(file, loop);
  }
  // "<ms> play 2/3" for every play line so far.
  QStringList Played() const {
    QStringList out;
    for (const BoardLogEntry& e : log)
      if (e.text.startsWith(QLatin1String("play ")))
        out << QStringLiteral("%1 %2").arg(e.ms).arg(e.text.section(QLatin1Char(':'), 0, 0));
    return out;
  }
};
}  // namespace

class TestVboardMotion : public QObject {
  Q_OBJECT
 private slots:
  void movesOverTime_data();
  void movesOverTime();
  void interruptedMoves();
  void rateCodesKept();
  void dataFilePlayed_data();
  void dataFilePlayed();
  void dataFileLoops();
  void loopOfNoDurationPlaysOnce();
  void badRecordsAreSkipped();
};

void TestVboardMotion::movesOverTime_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("afterMs");
  QTest::addColumn<int>("channel");
  QTest::addColumn<double>("position");
  QTest::newRow("pose: at once, still at the start") << H(kPose) << 0 << 1 << 125.0;
  QTest::newRow("pose: ch1 halfway") << H(kPose) << 500 << 1 << 127.5;
  QTest::newRow("pose: ch5 halfway") << H(kPose) << 500 << 5 << 75.0;
  QTest::newRow("pose: ch16 halfway") << H(kPose) << 500 << 16 << 187.5;
  QTest::newRow("pose: ch5 1 ms early") << H(kPose) << 999 << 5 << 25.1;
  QTest::newRow("pose: ch1 arrived") << H(kPose) << 1000 << 1 << 130.0;
  QTest::newRow("pose: ch5 arrived") << H(kPose) << 1000 << 5 << 25.0;
  QTest::newRow("pose: ch16 stays") << H(kPose) << 60000 << 16 << 250.0;
  QTest::newRow("pose: ch2 not in it") << H(kPose) << 500 << 2 << 125.0;
  QTest::newRow("test message: ch3 halfway") << H("020AD502C8FF") << 100 << 3 << 162.5;
  QTest::newRow("test message: ch3 arrived") << H("020AD502C8FF") << 200 << 3 << 200.0;
  QTest::newRow("duration 0: at once") << H("0200C90082FF") << 0 << 1 << 130.0;
  QTest::newRow("no code: ch2 halfway") << H("02060119FF") << 60 << 2 << 75.0;
  QTest::newRow("no code: ch2 arrived") << H("02060119FF") << 120 << 2 << 25.0;
  QTest::newRow("direct: at once") << H("01065AFF") << 0 << 7 << 90.0;
  QTest::newRow("error: nothing moves") << H("0106FBFF") << 0 << 7 << 125.0;
  QTest::newRow("data file on the line: nothing moves") << H(kWorkedFile) << 5000 << 1 << 125.0;
}

void TestVboardMotion::movesOverTime() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, afterMs);
  QFETCH(int, channel);
  QFETCH(double, position);
  Board b;
  b.session.Receive(bytes);
  b.now += afterMs;
  QCOMPARE(b.At(channel), position);
  QCOMPARE(b.session.Motion().Position(channel - 1, b.now), int(std::lround(position)));
}

// A channel on its way turns from where it is; a direct message ends the move.
void TestVboardMotion::interruptedMoves() {
  Board b;
  b.session.Receive(H("020A0264FF"));  // ch3 to 100... over 200 ms, no code
  b.now += 100;
  QCOMPARE(b.At(3), 112.5);
  b.session.Receive(H("010232FF"));  // ch3 to 50 now
  QCOMPARE(b.At(3), 50.0);
  b.now += 50;
  QCOMPARE(b.At(3), 50.0);
  QVERIFY(!b.session.Motion().Moving(b.now));

  b.session.Receive(H("02050296FF"));  // ch3 to 150 over 100 ms
  b.now += 60;
  QCOMPARE(b.At(3), 110.0);
  b.session.Receive(H("02050200FF"));  // ch3 to 0 over 100 ms, from 110
  QCOMPARE(b.At(3), 110.0);
  b.now += 50;
  QCOMPARE(b.At(3), 55.0);
  QVERIFY(b.session.Motion().Moving(b.now));
  b.now += 50;
  QCOMPARE(b.At(3), 0.0);
  QVERIFY(!b.session.Motion().Moving(b.now));
}

void TestVboardMotion::rateCodesKept() {
  Board b;
  const CBoardMotion& m = b.session.Motion();
  for (int i = 0; i < kBoardChannels; ++i) QCOMPARE(m.LastRateCode(i), kNoRateCodeYet);
  b.session.Receive(H(kPose));
  QCOMPARE(m.LastRateCode(0), 201);
  QCOMPARE(m.LastRateCode(4), 220);
  QCOMPARE(m.LastRateCode(15), 208);
  QCOMPARE(m.LastRateCode(1), kNoRateCodeYet);
  b.session.Receive(H("02060119FF"));  // ch2 fast, no code
  QCOMPARE(m.LastRateCode(1), 0);
  b.session.Receive(H("010064FF"));  // ch1 direct: the code stays
  QCOMPARE(m.LastRateCode(0), 201);
  b.session.Receive(H("0232D6000AFF"));  // ch1 falling
  QCOMPARE(m.LastRateCode(0), 214);
  b.session.Receive(H("0232D600FBFF"));  // refused: nothing changes
  QCOMPARE(m.LastRateCode(0), 214);
}

void TestVboardMotion::dataFilePlayed_data() {
  QTest::addColumn<QList<int>>("ticks");  // ms after the start of play, in order
  QTest::addColumn<double>("ch1");
  QTest::addColumn<double>("ch2");
  QTest::addColumn<QStringList>("played");
  QTest::addColumn<bool>("playing");
  const QStringList r1{"0 play 1/3"}, r2 = r1 + QStringList{"1000 play 2/3"}, r3 = r2 + QStringList{"1500 play 3/3"};
  const QStringList done = r3 + QStringList{"2000 play finished"};
  QTest::newRow("started") << QList<int>{} << 125.0 << 125.0 << r1 << true;
  QTest::newRow("record 1 halfway") << QList<int>{500} << 127.5 << 125.0 << r1 << true;
  QTest::newRow("record 2 starts") << QList<int>{1000} << 130.0 << 125.0 << r2 << true;
  QTest::newRow("record 2 halfway, one late tick") << QList<int>{1250} << 130.0 << 112.5 << r2 << true;
  QTest::newRow("record 3 starts") << QList<int>{400, 999, 1500} << 130.0 << 100.0 << r3 << true;
  QTest::newRow("record 3 still running") << QList<int>{1999} << 130.0 << 100.0 << r3 << true;
  QTest::newRow("finished") << QList<int>{1000, 2000} << 130.0 << 100.0 << done << false;
  QTest::newRow("one tick long after the end") << QList<int>{90000} << 130.0 << 100.0 << done << false;
}

// Each record starts when the one before has had its duration, whenever the
// board gets round to looking; played once, the file ends after the last.
void TestVboardMotion::dataFilePlayed() {
  QFETCH(QList<int>, ticks);
  QFETCH(double, ch1);
  QFETCH(double, ch2);
  QFETCH(QStringList, played);
  QFETCH(bool, playing);
  Board b;
  const qint64 start = b.now;
  b.log.clear();
  b.Play(kWorkedFile, false);
  for (int t : ticks) {
    b.now = start + t;
    b.session.Tick();
  }
  QCOMPARE(b.At(1), ch1);
  QCOMPARE(b.At(2), ch2);
  QCOMPARE(b.Played(), played);
  QCOMPARE(b.session.Playing(), playing);
}

void TestVboardMotion::dataFileLoops() {
  Board b;
  b.session.Receive(H("010832FF"));  // ch9 to 50 before the file starts
  b.now += 1000;
  b.Play(kWorkedFile, true);
  QCOMPARE(b.At(9), 125.0);  // a file plays from the start positions
  b.now += 4500;
  b.session.Tick();
  QCOMPARE(b.Played(), (QStringList{"1000 play 1/3", "2000 play 2/3", "2500 play 3/3", "3000 play 1/3, pass 2",
                                    "4000 play 2/3, pass 2", "4500 play 3/3, pass 2", "5000 play 1/3, pass 3"}));
  QCOMPARE(b.At(2), 100.0);  // record 1 leaves ch2 where record 2 put it
  QVERIFY(b.session.Playing());
  b.session.StopPlay();
  b.now += 10000;
  b.session.Tick();
  QCOMPARE(b.Played().size(), 8);
  QCOMPARE(b.Played().last(), QStringLiteral("5500 play stopped"));
  QVERIFY(!b.session.Playing());
}

void TestVboardMotion::loopOfNoDurationPlaysOnce() {
  Board b;
  b.Play("0000C90082FF00DB0164FFFE", true);
  QVERIFY(!b.session.Playing());
  QCOMPARE(b.Played(), (QStringList{"0 play 1/2", "0 play 2/2", "0 play finished"}));
  QCOMPARE(b.At(1), 130.0);
  QCOMPARE(b.At(2), 100.0);
}

void TestVboardMotion::badRecordsAreSkipped() {
  Board b;
  b.Play("0032C90082FF19DB01FBFF0A0132FFFE", false);  // record 2 has position 251
  QStringList errors;
  for (const BoardLogEntry& e : b.log)
    if (e.error) errors << e.text;
  QCOMPARE(errors, QStringList{"format error: data_H.bin offset 6: position 251 above 250 [19 DB 01 FB FF]"});
  b.now += 1200;
  b.session.Tick();
  QCOMPARE(b.Played(), (QStringList{"0 play 1/2", "1000 play 2/2", "1200 play finished"}));
  QCOMPARE(b.At(2), 50.0);
}

QTEST_GUILESS_MAIN(TestVboardMotion)
#include "tst_vboard_motion.moc"
