// Rate classes and servo messages, against the board's byte vocabulary.
#include "link/RateCode.h"

#include <QtTest>

#include <climits>

namespace {
// Tests start from one value on every channel and then change a few, so the expected message holds
// just those channels.
Pose Uniform(int v) {
  Pose p;
  p.fill(v);
  return p;
}
// fromHex skips characters that aren't hex digits, so a mistyped literal shows up as a failed
// comparison, not as an error.
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }
}  // namespace

// Qt Test pairs each slot with the one named like it plus _data, and runs it once per row.
class TestRateCode : public QObject {
  Q_OBJECT
 private slots:
  void rateClasses_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    // Down codes are the up codes plus 13; negative rates share the slowest class with 0 to 8.
    QTest::newRow("negative") << -5 << 201 << 214;
    QTest::newRow("0") << 0 << 201 << 214;
    QTest::newRow("8") << 8 << 201 << 214;
    QTest::newRow("9") << 9 << 202 << 215;
    QTest::newRow("10") << 10 << 202 << 215;
    QTest::newRow("13") << 13 << 203 << 216;
    QTest::newRow("17") << 17 << 204 << 217;
    QTest::newRow("25") << 25 << 205 << 218;
    QTest::newRow("26") << 26 << 206 << 219;
    QTest::newRow("50") << 50 << 206 << 219;
    QTest::newRow("100") << 100 << 207 << 220;
    QTest::newRow("150") << 150 << 208 << 221;
    QTest::newRow("200") << 200 << 209 << 222;
    QTest::newRow("250") << 250 << 210 << 223;
    QTest::newRow("300") << 300 << 211 << 224;
    QTest::newRow("301") << 301 << 212 << 225;
    QTest::newRow("349") << 349 << 212 << 225;
    QTest::newRow("350 is class 13") << 350 << 213 << 226;
    QTest::newRow("400") << 400 << 213 << 226;
    // 0 means that no class fits; the message then carries the channel without a code byte.
    QTest::newRow("401 no code") << 401 << 0 << 0;
  }
  void rateClasses() {
    QFETCH(int, rate);
    QFETCH(int, up);
    QFETCH(int, down);
    QCOMPARE(UpRateCode(rate), up);
    QCOMPARE(DownRateCode(rate), down);
  }

  void rateIsComputedInDouble_data() {
    QTest::addColumn<int>("diff");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("rate");
    // 49 * 1000 / 140 is exactly 350, which integer arithmetic would give. In double the quotient
    // lands just below and is cut to 349, so the code is 212 instead of 213.
    QTest::newRow("49 in 140 ms is 349") << 49 << 140 << 349;
    QTest::newRow("75 in 201 ms") << 75 << 201 << 373;
    QTest::newRow("100 in 120 ms") << 100 << 120 << 833;
    QTest::newRow("T 0 counts as 0") << 50 << 0 << 0;
  }
  void rateIsComputedInDouble() {
    QFETCH(int, diff);
    QFETCH(int, t);
    QFETCH(int, rate);
    QCOMPARE(RateOf(diff, t), rate);
  }

  void timedMoves_data() {
    QTest::addColumn<Pose>("last");
    QTest::addColumn<Pose>("pose");
    QTest::addColumn<int>("t");
    QTest::addColumn<QByteArray>("bytes");
    Pose p = Uniform(125);
    p[0] = 130;
    p[4] = 25;
    p[15] = 250;
    // 02 is the type and 32 the duration, 1000 / 20 = 50. Then each changed channel follows as
    // code, index, position: channel index 4 falls 100 in 1000 ms, rate 100, so DC (220) 04 19. FF
    // ends the message.
    QTest::newRow("pose from the start table") << Uniform(125) << p << 1000
                                               << Hex("0232C90082DC0419D00FFAFF");
    // Without changes the message still has its type, duration and end.
    QTest::newRow("same pose again") << p << p << 1000 << Hex("0232FF");
    Pose fast = Uniform(125);
    fast[1] = 25;
    QTest::newRow("fast step, no code") << Uniform(125) << fast << 120 << Hex("02060119FF");
    Pose one = Uniform(125);
    one[2] = 200;
    QTest::newRow("channel 3 to 200 in 201 ms") << Uniform(125) << one << 201 << Hex("020AD502C8FF");
    Pose zero = Uniform(125);
    zero[0] = 0;
    // Rate 0 takes the slowest down code, D6 (214), and is not treated as "no code".
    QTest::newRow("speed 0: rate 0, duration 0") << Uniform(125) << zero << 0 << Hex("0200D60000FF");
  }
  void timedMoves() {
    QFETCH(Pose, last);
    QFETCH(Pose, pose);
    QFETCH(int, t);
    QFETCH(QByteArray, bytes);
    // BuildTimedMove updates the table it is given, so it works on a copy.
    Pose table = last;
    QCOMPARE(BuildTimedMove(pose, table, t).toHex(' '), bytes.toHex(' '));
    QCOMPARE(table, pose);  // every changed channel is recorded
  }

  // The duration byte: T div 20 held within 0..250, so that no step time
  // gives 254, 255 or a wrapped byte; timed moves carry it.
  void durationByte_data() {
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("duration");
    QTest::newRow("-20") << -20 << 0;
    QTest::newRow("most negative") << int(INT_MIN) << 0;
    QTest::newRow("19") << 19 << 0;
    QTest::newRow("5000") << 5000 << 250;
    QTest::newRow("5019") << 5019 << 250;
    QTest::newRow("5080 (254)") << 5080 << 250;
    QTest::newRow("5100 (255)") << 5100 << 250;
    QTest::newRow("5120 (would wrap to 0)") << 5120 << 250;
    QTest::newRow("32767") << 32767 << 250;
  }
  void durationByte() {
    QFETCH(int, t);
    QFETCH(int, duration);
    QCOMPARE(WireDuration(t), duration);
    Pose table = Uniform(125);
    Pose pose = Uniform(125);
    // A single small change keeps the code, index and position bytes below 255, so a second 255
    // could come only from the duration.
    pose[3] = 130;
    const QByteArray msg = BuildTimedMove(pose, table, t);
    // Where char is signed, 250 would read as -6 without the cast.
    QCOMPARE(int(quint8(msg[1])), duration);
    QCOMPARE(msg.count(char(255)), 1);
    QVERIFY(msg.endsWith(char(255)));
  }

  void directMessageAndLowestChannel() {
    QCOMPARE(BuildDirect(6, 90), Hex("01065AFF"));
    QCOMPARE(BuildDirect(15, 250), Hex("010FFAFF"));
    Pose pose = Uniform(125);
    pose[2] = 10;
    pose[8] = 20;
    // The result counts from 1: index 2 is the lowest change and gives 3, while BuildDirect writes
    // its channel argument unchanged. -1 means no change.
    QCOMPARE(LowestChangedChannel(pose, Uniform(125)), 3);
    QCOMPARE(LowestChangedChannel(Uniform(125), Uniform(125)), -1);
  }
};

// No application object is created, so tests added here can't rely on one.
QTEST_APPLESS_MAIN(TestRateCode)
#include "tst_ratecode.moc"
