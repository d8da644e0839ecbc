// A recording pass without windows: samples on the 20 ms grid of the music's
// clock (late ticks filled in, a clock that goes back adding nothing), and
// the live sends of the armed channels within the line's budget, written to
// a real pseudo-terminal tick by tick.
#include "record/LiveSends.h"
#include "record/RecordPass.h"
#include "support/Pty.h"

#include <QtTest>

#include <unistd.h>

namespace {
Pose PoseOf(int base) {
  Pose p;
  for (int i = 0; i < 16; ++i) p[size_t(i)] = base + i;
  return p;
}
}  // namespace

class TestRecordPass : public QObject {
  Q_OBJECT
 private slots:
  void samplesOnTheGrid();
  void mergedAtItsStart();
  void lineBudgetWithSixteenArmed();
  void tooManyFor20Ms_data();
  void tooManyFor20Ms();
};

void TestRecordPass::samplesOnTheGrid() {
  CRecordPass pass(0b100010, 1000);  // channels 2 and 6
  pass.Sample(990, PoseOf(0));       // before the start: nothing
  QCOMPARE(pass.Count(), 0);
  Pose p = PoseOf(0);
  p[1] = 100;
  pass.Sample(1003, p);
  p[1] = 105;
  pass.Sample(1015, p);  // still before the next point
  p[1] = 110;
  pass.Sample(1020, p);
  p[1] = 140;
  pass.Sample(1089, p);  // late: points 2 and 3 on the way to 140
  p[1] = 0;
  pass.Sample(1040, p);  // the clock went back
  QCOMPARE(pass.Count(), 5);
  QCOMPARE(pass.Path().channels, (std::vector<int>{1, 5}));
  QCOMPARE(pass.Path().samples[0], (std::vector<double>{100, 110, 120, 130, 140}));
  QCOMPARE(pass.Path().samples[1], (std::vector<double>{5, 5, 5, 5, 5}));
}

void TestRecordPass::mergedAtItsStart() {
  // Two rows of 1000 ms; a pass of channel 1 from 1000 ms for 600 ms.
  std::vector<MotionRecord> rows(2);
  for (MotionRecord& r : rows) {
    r.stepTime = 1000;
    r.positions.fill(125);
  }
  CRecordPass pass(0b1, 1000);
  Pose p = PoseOf(0);
  for (int t = 1000; t <= 1600; t += 20) {
    p[0] = 125 + (t - 1000) / 20;  // 50 per second
    pass.Sample(t, p);
  }
  const PassMerge m = pass.Merge(rows, 2);
  QCOMPARE(m.first, 1);
  QCOMPARE(m.count, 1);
  QVERIFY(m.largestError <= 2);
  QCOMPARE(m.rows.front().totalTime, 1000);
  QCOMPARE(m.rows.back().positions[0], 155);  // holds the last sample to the row's end
  int total = 0;
  for (const MotionRecord& r : m.rows) total += r.stepTime;
  QCOMPARE(total, 1000);
}

void TestRecordPass::lineBudgetWithSixteenArmed() {
  CPty pty;
  CLiveSends live(PoseOf(0));
  Pose want = PoseOf(0);
  Pose board = PoseOf(0);  // what the messages on the line say
  const int ticks = 40;
  for (int t = 0; t < ticks + 8; ++t) {
    if (t < ticks)
      for (int i = 0; i < 16; ++i) want[size_t(i)] = (t * 7 + i * 11) % 251;  // every channel moves every tick
    live.Set(0xFFFF, want);
    const QByteArray bytes = live.TakeTick();
    QVERIFY2(bytes.size() <= kLineBytesPerTick, qPrintable(QString::number(bytes.size())));
    if (!bytes.isEmpty()) QCOMPARE(::write(pty.SlaveFd(), bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    const QByteArray got = bytes.isEmpty() ? QByteArray() : pty.ReadN(int(bytes.size()), 1000);
    QCOMPARE(got, bytes);
    for (int k = 0; k + 3 < got.size(); k += 4) {
      QCOMPARE(quint8(got[k]), quint8(1));
      QCOMPARE(quint8(got[k + 3]), quint8(255));
      board[size_t(quint8(got[k + 1]))] = quint8(got[k + 2]);
    }
  }
  // Four ticks are enough for 16 channels to reach their newest positions.
  QCOMPARE(board, want);
  QCOMPARE(live.LastSent(), want);
}

void TestRecordPass::tooManyFor20Ms_data() {
  QTest::addColumn<int>("armed");
  QTest::addColumn<bool>("tooMany");
  QTest::newRow("none") << 0 << false;
  QTest::newRow("four") << 0b1111 << false;
  QTest::newRow("five") << 0b10111100000 << true;
  QTest::newRow("sixteen") << 0xFFFF << true;
}

void TestRecordPass::tooManyFor20Ms() {
  QFETCH(int, armed);
  QFETCH(bool, tooMany);
  QCOMPARE(CLiveSends::TooManyFor20Ms(quint16(armed)), tooMany);
}

QTEST_GUILESS_MAIN(TestRecordPass)
#include "tst_record_pass.moc"
