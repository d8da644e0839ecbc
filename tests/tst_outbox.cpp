// What waits for a slow board, and the messages that carry channels the
// board is not known to hold.
#include "link/NotYetSent.h"
#include "link/Outbox.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }
QByteArray Direct(int index, int position) { return BuildDirect(index, position); }
// A timed move of 50 ms units carrying every given channel index at `position`.
QByteArray Timed(const QList<int>& indices, int position) {
  QByteArray m = Hex("0232");
  for (int i : indices) m.append(char(0xC9)).append(char(i)).append(char(position));
  return m.append(char(0xFF));
}
}  // namespace

class TestOutbox : public QObject {
  Q_OBJECT
 private slots:
  void channelsOfAMessage_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QList<int>>("channels");
    QTest::newRow("direct") << Hex("01065AFF") << QList<int>{6};
    QTest::newRow("direct, channel 16") << Hex("010FFAFF") << QList<int>{15};
    QTest::newRow("timed, codes and a 2-byte item") << Hex("0232C90082DC04190FFAFF") << QList<int>{0, 4, 15};
    QTest::newRow("timed, position equal to a code") << Hex("0232C900D5D002D5FF") << QList<int>{0, 2};
    QTest::newRow("timed, no item") << Hex("0232FF") << QList<int>{};
    QTest::newRow("test message") << Hex("020AD502C8FF") << QList<int>{2};
    QTest::newRow("not a message") << Hex("0001") << QList<int>{};
  }
  void channelsOfAMessage() {
    QFETCH(QByteArray, message);
    QFETCH(QList<int>, channels);
    QCOMPARE(ChannelsOf(message), channels);
  }

  // Live control: the newest position of a channel replaces an older one
  // still waiting, in its place; other channels keep their order.
  void newestPositionOfAChannelWins() {
    COutbox box(960);
    QVERIFY(box.Push(Direct(2, 10)).isEmpty());
    QVERIFY(box.Push(Direct(5, 20)).isEmpty());
    QVERIFY(box.Push(Direct(2, 30)).isEmpty());
    QCOMPARE(box.Count(), 2);
    QCOMPARE(box.Bytes(), 8);
    QCOMPARE(box.TakeFirst(), Direct(2, 30));
    QCOMPARE(box.TakeFirst(), Direct(5, 20));
    QVERIFY(box.IsEmpty());
    QCOMPARE(box.TakeFirst(), QByteArray());
  }

  // However long the board does not read, sixteen channels of live control
  // never need more than 64 bytes, so nothing of them is dropped.
  void liveControlAloneNeverOverflows() {
    COutbox box(64);
    for (int i = 0; i < 10000; ++i) QVERIFY(box.Push(Direct(i % 16, i % 251)).isEmpty());
    QCOMPARE(box.Bytes(), 64);
    for (int k = 0; k < 16; ++k) QCOMPARE(ChannelsOf(box.TakeFirst()), QList<int>{k});
  }

  // Poses beyond the bound: the oldest go, and the caller hears of the
  // channels that no waiting message still carries.
  void oldestGoAndTheirChannelsAreReported() {
    COutbox box(64);
    const QByteArray a = Timed({0, 1, 2, 3, 4}, 100);  // 18 bytes
    const QByteArray b = Timed({0, 1}, 110);            // 9 bytes
    const QByteArray c = Timed({1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 120);  // 39 bytes
    QVERIFY(box.Push(a).isEmpty());
    QVERIFY(box.Push(b).isEmpty());
    QCOMPARE(box.Bytes(), 27);
    // 66 bytes: a goes; 0 and 1 still travel with b, 2, 3 and 4 do not.
    QCOMPARE(box.Push(c), (QList<int>{2, 3, 4}));
    QCOMPARE(box.Bytes(), 48);
    QCOMPARE(box.TakeFirst(), b);
    QCOMPARE(box.TakeFirst(), c);
  }

  void boundHoldsWhateverArrives() {
    COutbox box(100);
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < 5000; ++i) {
      QList<int> idx;
      for (int k = 0; k < 16; ++k)
        if (rng->bounded(2)) idx << k;
      box.Push(rng->bounded(3) ? Timed(idx, rng->bounded(251)) : Direct(rng->bounded(16), rng->bounded(251)));
      QVERIFY(box.Bytes() <= box.Capacity());
    }
    int sum = 0;
    while (!box.IsEmpty()) sum += int(box.TakeFirst().size());
    QVERIFY(sum <= 100);
  }

  void capacityNeverBelowOneMessage() {
    COutbox box(0);
    QCOMPARE(box.Capacity(), 64);
    box.SetCapacity(960);
    QCOMPARE(box.Capacity(), 960);
  }

  // With no channel flagged every message is the plain one, byte for byte.
  void noFlagGivesThePlainBytes() {
    auto* rng = QRandomGenerator::global();
    Pose lastA, lastB;
    lastA.fill(125);
    lastB = lastA;
    ChannelFlags none{};
    for (int i = 0; i < 2000; ++i) {
      Pose pose;
      for (int& v : pose) v = rng->bounded(3) ? lastA[0] : rng->bounded(251);
      const int t = 120 + rng->bounded(4900);
      QCOMPARE(BuildTimedMoveResending(pose, lastB, none, t), BuildTimedMove(pose, lastA, t));
      QCOMPARE(lastB, lastA);
      QCOMPARE(LowestChannelToSend(pose, lastB, none), LowestChangedChannel(pose, lastA));
    }
    QCOMPARE(none, ChannelFlags{});
  }

  // Flagged channels travel even at their last-sent position, at the
  // slowest rate (code 201); moved ones keep their usual rate code.
  void flaggedChannelsAreCarried() {
    Pose last;
    last.fill(125);
    Pose pose = last;
    pose[4] = 25;  // channel 5, falling, rate 100 over 1000 ms: code 220
    ChannelFlags flags{};
    flags[0] = flags[4] = flags[15] = true;
    QCOMPARE(LowestChannelToSend(pose, last, flags), 1);
    QCOMPARE(BuildTimedMoveResending(pose, last, flags, 1000), Hex("0232C9007DDC0419C90F7DFF"));
    QCOMPARE(flags, ChannelFlags{});
    QCOMPARE(last[4], 25);
    // Sent once: the same pose again is the 3-byte message.
    QCOMPARE(BuildTimedMoveResending(pose, last, flags, 1000), Hex("0232FF"));
    QCOMPARE(LowestChannelToSend(pose, last, flags), -1);
  }
};

QTEST_APPLESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
