// Where the board stands at an instant, from the messages it got and when,
// and the emergency stop's hold message built from it. Bytes and places
// worked out by hand on the board model (a class ramps at one above its
// bound: class 6 at 51 steps per second, class 7 at 101; no code: there at once).
#include "safety/BoardMotion.h"

#include <QtTest>

namespace {
// 2, 0, index and position of each channel (all at `rest` but those given), 255.
QByteArray Hold(int rest, QList<QPair<int, int>> odd) {
  QByteArray b("\x02\x00", 2);
  for (int i = 0; i < 16; ++i) {
    int p = rest;
    for (const auto& [index, value] : odd)
      if (index == i) p = value;
    b.append(char(i));
    b.append(char(p));
  }
  b.append(char(0xFF));
  return b;
}
}  // namespace

class TestBoardMotion : public QObject {
  Q_OBJECT
 private slots:
  // Channel 1 from 0 to 250 over 5000 ms: 250 / 5 s = 50, rising class 6
  // (206, 0xCE), duration 250 (0xFA). Reached the board at 1000 ms.
  void holdInTheMiddleOfAMove() {
    CBoardRamps board;
    Pose start;
    start.fill(125);
    start[0] = 0;
    board.Reset(start, 0);
    board.Note(QByteArray::fromHex("02face00faff"), 1000);
    QCOMPARE(board.PositionAt(0, 1000), 0.0);
    QCOMPARE(board.PositionAt(0, 3000), 102.0);  // 2 s at 51
    QCOMPARE(board.PositionAt(0, 7000), 250.0);  // arrived at 250 / 51 s = 4.9 s, and stays
    QCOMPARE(board.PositionAt(1, 3000), 125.0);
    const QByteArray hold = BuildHoldMessage(board.PoseAt(3000));
    QCOMPARE(hold.toHex(' '), Hold(125, {{0, 102}}).toHex(' '));
    QCOMPARE(hold.size(), 35);
  }

  // A message that leaves a channel out lets it go on with its ramp; one
  // that names it again starts a new ramp from where it stands.
  void rampsGoOn() {
    CBoardRamps board;  // all at 125
    board.Note(QByteArray::fromHex("02fad60000ff"), 0);  // channel 1 to 0, falling class 1 (214): 9 per second
    // At 2000 ms: channel 2 to 200 in 1000 ms, 75 per second, rising class 7 (207).
    board.Note(QByteArray::fromHex("0232cf01c8ff"), 2000);
    QCOMPARE(board.PositionAt(0, 2500), 125 - 9 * 2.5);
    QCOMPARE(board.PositionAt(1, 2500), 125 + 101 * 0.5);
    // At 3000 ms channel 1 is sent up to 200 (rising class 7): from 98 on.
    board.Note(QByteArray::fromHex("0232cf00c8ff"), 3000);
    QCOMPARE(board.PositionAt(0, 3500), 98 + 101 * 0.5);
    // 148.5 rounds up, 200 is reached (75 / 101 s after 2000).
    QCOMPARE(BuildHoldMessage(board.PoseAt(3500)).toHex(' '), Hold(125, {{0, 149}, {1, 200}}).toHex(' '));
  }

  // A direct message or an item without a code: there at once (the next
// instant after it reached the board).
  void atOnce() {
    CBoardRamps board;
    board.Note(QByteArray::fromHex("01025aff"), 100);       // channel 3 to 90
    board.Note(QByteArray::fromHex("02060119ff"), 200);     // channel 2 to 25, no code
    board.Note(QByteArray::fromHex("0200001e0132ff"), 300);  // a hold: channels 1 and 2, no codes
    QCOMPARE(board.PositionAt(2, 120), 90.0);
    QCOMPARE(board.PositionAt(1, 220), 25.0);
    QCOMPARE(board.PoseAt(320)[0], 30);
    QCOMPARE(board.PoseAt(320)[1], 50);
  }

  // What is not a whole message the board would act on changes nothing.
  void notMessages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no end") << QByteArray::fromHex("02fad600");
    QTest::newRow("an item cut short") << QByteArray::fromHex("02fad6ff");
    QTest::newRow("index 16") << QByteArray::fromHex("02fa1000ff");
    QTest::newRow("a direct message too long") << QByteArray::fromHex("0100000000ff");
    QTest::newRow("another type") << QByteArray::fromHex("030000ff");
    QTest::newRow("position 254") << QByteArray::fromHex("020600feff");
  }
  void notMessages() {
    QFETCH(QByteArray, bytes);
    CBoardRamps board;
    board.Note(bytes, 0);
    Pose centre;
    centre.fill(125);
    QCOMPARE(board.PoseAt(10000), centre);
  }

  // Positions beyond what a message carries are held within 0..250: 255 only at the end, no 254.
  void holdNeverCarriesTheEndBytes() {
    Pose p;
    p.fill(254);
    p[3] = 255;
    p[4] = -3;
    const QByteArray hold = BuildHoldMessage(p);
    QCOMPARE(hold.toHex(' '), Hold(250, {{4, 0}}).toHex(' '));
  }
};

QTEST_GUILESS_MAIN(TestBoardMotion)
#include "tst_board_motion.moc"
