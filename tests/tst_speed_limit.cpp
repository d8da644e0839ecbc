// The speed limit on the board's terms: the rate class a limit allows, the
// codes a timed move then carries, and how late a row that asks for more
// arrives on the board model. Expectations worked out by hand from the rate
// class table (bounds 8, 10, 13, 17, 25, 50, 100, 150, 200, 250, 300, 349,
// 400; the board ramps at one above a class's bound, 350 for class 12).
#include "safety/SpeedLimit.h"
#include "sequence/BoardPath.h"

#include <QtTest>

using namespace SpeedLimit;

namespace {
Pose AllAt(int p) {
  Pose pose;
  pose.fill(p);
  return pose;
}
BoardPath::Row RowOf(int stepTime, int ch1) {
  BoardPath::Row r{stepTime, AllAt(125)};
  r.pose[0] = ch1;
  return r;
}
}  // namespace

class TestSpeedLimit : public QObject {
  Q_OBJECT
 private slots:
  void limitClass_data() {
    QTest::addColumn<int>("limit");  // 0: none
    QTest::addColumn<int>("rateClass");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("1: the slowest") << 1 << 1;
    QTest::newRow("7: the slowest") << 7 << 1;
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("9, inside class 2") << 9 << 1;
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("50") << 50 << 6;
    QTest::newRow("99") << 99 << 6;
    QTest::newRow("100") << 100 << 7;
    QTest::newRow("349") << 349 << 12;
    QTest::newRow("350, inside class 13") << 350 << 12;
    QTest::newRow("400") << 400 << 13;
  }
  void limitClass() {
    QFETCH(int, limit);
    QFETCH(int, rateClass);
    QCOMPARE(LimitClass(limit ? std::optional<int>(limit) : std::nullopt), rateClass);
  }

  // Channel 1 last sent at 50, channel 2 at 125 (the `before` table).
  void limitedMessage_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("limit1");  // steps per second of channel 1 (0: none)
    QTest::addColumn<int>("limit2");
    QTest::addColumn<QByteArray>("expected");
    // 50 -> 250 in 500 ms asks for 400 (class 13, 213); the limit's class 6 rising is 206.
    QTest::newRow("400 under a limit of 50") << QByteArray::fromHex("0219d500faff") << 50 << 0
                                             << QByteArray::fromHex("0219ce00faff");
    // 125 -> 25 in 120 ms asks for 833: no code; a limit of 100 gives falling class 7, 220.
    QTest::newRow("no code under a limit of 100") << QByteArray::fromHex("02060119ff") << 0 << 100
                                                  << QByteArray::fromHex("0206dc0119ff");
    // A slower class than the limit's keeps its code; the channel without a limit keeps its own.
    QTest::newRow("slower kept, unlimited kept") << QByteArray::fromHex("0232c90082e20119ff") << 50 << 0
                                                 << QByteArray::fromHex("0232c90082e20119ff");
    QTest::newRow("both limited") << QByteArray::fromHex("0232d00082e10119ff") << 17 << 9
                                  << QByteArray::fromHex("0232cc0082d60119ff");
    QTest::newRow("no limits: as it was") << QByteArray::fromHex("02060119ff") << 0 << 0
                                          << QByteArray::fromHex("02060119ff");
    QTest::newRow("a direct message: as it was") << QByteArray::fromHex("01005aff") << 8 << 8
                                                 << QByteArray::fromHex("01005aff");
    QTest::newRow("cut short: as it was") << QByteArray::fromHex("0219d500") << 50 << 50
                                          << QByteArray::fromHex("0219d500");
  }
  void limitedMessage() {
    QFETCH(QByteArray, message);
    QFETCH(int, limit1);
    QFETCH(int, limit2);
    QFETCH(QByteArray, expected);
    Pose before = AllAt(125);
    before[0] = 50;
    Limits limits{};
    if (limit1) limits[0] = limit1;
    if (limit2) limits[1] = limit2;
    QCOMPARE(LimitTimedMove(message, before, limits).toHex(' '), expected.toHex(' '));
  }

  // Channel 1 from 50 (last sent and standing) to 250 in a 500 ms row under
  // 50 steps/s: class 6 ramps at 51, so it arrives 200 / 51 s = 3921.6 ms
  // after the row is sent, 3421.6 ms after its span. The next row (1000 ms,
  // back to 0) starts from 50 + 51 x 0.5 = 75.5: it arrives 75.5 / 51 s =
  // 1480.4 ms after it is sent, 480.4 ms late. A row within the limit is on time.
  void lateRows() {
    Pose before = AllAt(125);
    before[0] = 50;
    const std::vector<BoardPath::Row> rows = {RowOf(500, 250), RowOf(1000, 0), RowOf(5000, 10)};
    Limits limits{};
    limits[0] = 50;
    const std::vector<LimitedRow> out = LimitedRows(before, rows, limits);
    QCOMPARE(int(out.size()), 3);
    QCOMPARE(out[0].lateMs, 3422);
    QCOMPARE(out[0].channel, 1);
    QCOMPARE(out[1].lateMs, 481);
    QCOMPARE(out[1].channel, 1);
    QCOMPARE(out[2].lateMs, 0);
    QCOMPARE(out[2].channel, 0);
    // Without the limit none is late.
    for (const LimitedRow& r : LimitedRows(before, rows, Limits{})) QCOMPARE(r.lateMs, 0);
  }

  // The lanes' path: without a limit it is the board model's own; under one
  // a row that leaves the channel alone lets it go on with its ramp.
  void trace() {
    Pose before = AllAt(125);
    before[0] = 50;
    const std::vector<BoardPath::Row> rows = {RowOf(500, 250), RowOf(500, 250), RowOf(2000, 0), RowOf(140, 49)};
    QCOMPARE(LimitedTrace(before, rows, 0, 200, std::nullopt), BoardPath::Trace(before, rows, 0, 200));
    const std::vector<double> limited = LimitedTrace(before, rows, 0, 60, 50);
    QCOMPARE(limited[0], 50.0);
    QCOMPARE(limited[10], 50 + 51 * 0.2);  // 200 ms into the first row
    QCOMPARE(limited[50], 50 + 51 * 1.0);  // 1000 ms: the second row left it going
    // 1000 ms: the third row sends it back to 0 from 101: 51 steps per second down.
    QCOMPARE(limited[55], 101 - 51 * 0.1);
  }
};

QTEST_GUILESS_MAIN(TestSpeedLimit)
#include "tst_speed_limit.moc"
