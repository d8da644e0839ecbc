// The playback schedule's arithmetic: row spacing, the plan of one step (on
// time, late, early, stalled, short rows), timer periods, and that lateness
// does not add up over a long run.
#include "sequence/PlaySchedule.h"

#include <QtTest>

using namespace PlaySchedule;

namespace {
constexpr qint64 ms(double v) { return qint64(v * 1e6); }
}  // namespace

class TestPlaybackSchedule : public QObject {
  Q_OBJECT
 private slots:
  void rowSpacing_data() {
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<qint64>("spacing");
    QTest::newRow("120") << 120 << ms(120);
    QTest::newRow("130 rounds down") << 130 << ms(120);
    QTest::newRow("139") << 139 << ms(120);
    QTest::newRow("140") << 140 << ms(140);
    QTest::newRow("5000") << 5000 << ms(5000);
    QTest::newRow("59") << 59 << ms(40);
    QTest::newRow("20") << 20 << ms(20);
    QTest::newRow("19: one board unit") << 19 << ms(20);
    QTest::newRow("0: one board unit") << 0 << ms(20);
    QTest::newRow("negative: one board unit") << -100 << ms(20);
  }
  void rowSpacing() {
    QFETCH(int, stepTime);
    QFETCH(qint64, spacing);
    QCOMPARE(RowSpacingNs(stepTime), spacing);
  }

  void planStep_data() {
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<qint64>("anchor");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("reschedule");
    QTest::newRow("first row on time") << ms(10) << ms(10.3) << 120 << ms(10) << ms(130) << ms(50);
    QTest::newRow("late: the next row keeps its time") << ms(130) << ms(135) << 120 << ms(130) << ms(250)
                                                       << ms(170);
    QTest::newRow("130 ms row: next 120 ms later") << ms(130) << ms(130.2) << 130 << ms(130) << ms(250)
                                                   << ms(170);
    QTest::newRow("fired a little early") << ms(130) << ms(129.6) << 120 << ms(130) << ms(250) << ms(170);
    QTest::newRow("late past the wait: timer 2 at once") << ms(130) << ms(200) << 1000 << ms(130) << ms(1130)
                                                         << ms(170);
    QTest::newRow("40 ms still left: kept") << ms(130) << ms(210) << 120 << ms(130) << ms(250) << ms(170);
    QTest::newRow("less than 40 ms left: from now") << ms(130) << ms(210.5) << 120 << ms(210.5) << ms(330.5)
                                                    << ms(250.5);
    QTest::newRow("stalled a second: from now, no backlog") << ms(130) << ms(1130) << 120 << ms(1130)
                                                            << ms(1250) << ms(1170);
    QTest::newRow("40 ms row on time: next when due") << ms(130) << ms(130) << 40 << ms(130) << ms(170)
                                                      << ms(170);
    QTest::newRow("40 ms row late: from now") << ms(130) << ms(131) << 59 << ms(131) << ms(171) << ms(171);
    QTest::newRow("20 ms row: next when due") << ms(130) << ms(130) << 20 << ms(130) << ms(150) << ms(150);
    QTest::newRow("0 ms row: one unit later") << ms(130) << ms(130) << 0 << ms(130) << ms(150) << ms(150);
  }
  void planStep() {
    QFETCH(qint64, due);
    QFETCH(qint64, now);
    QFETCH(int, stepTime);
    QFETCH(qint64, anchor);
    QFETCH(qint64, next);
    QFETCH(qint64, reschedule);
    const Step s = PlanStep(due, now, stepTime);
    QCOMPARE(s.anchorNs, anchor);
    QCOMPARE(s.nextRowDueNs, next);
    QCOMPARE(s.rescheduleDueNs, reschedule);
    QVERIFY(s.rescheduleDueNs <= s.nextRowDueNs);
  }

  void periodMs_data() {
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("period");
    QTest::newRow("start") << kFirstRowNs << qint64(0) << 10;
    QTest::newRow("80 ms") << ms(130) << ms(50) << 80;
    QTest::newRow("rounds down below half") << ms(130) << ms(50.6) << 79;
    QTest::newRow("rounds up from half") << ms(130) << ms(50.5) << 80;
    QTest::newRow("due now") << ms(130) << ms(130) << 0;
    QTest::newRow("overdue: never negative") << ms(130) << ms(400) << 0;
    QTest::newRow("under half a millisecond") << ms(130) << ms(129.7) << 0;
  }
  void periodMs() {
    QFETCH(qint64, due);
    QFETCH(qint64, now);
    QFETCH(int, period);
    QCOMPARE(PeriodMs(due, now), period);
  }

  void stepTimerFiresBeforeTheRowAndTheStepHolds_data() {
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("period");
    QTest::addColumn<qint64>("hold");
    QTest::newRow("first row") << kFirstRowNs << qint64(0) << 8 << ms(3);
    QTest::newRow("80 ms ahead") << ms(130) << ms(50) << 78 << ms(3);
    QTest::newRow("fired 2 ms early") << ms(130) << ms(128) << 0 << ms(2);
    QTest::newRow("fired 0.3 ms early") << ms(130) << ms(130) - 300000 << 0 << qint64(300000);
    QTest::newRow("due now") << ms(130) << ms(130) << 0 << qint64(0);
    QTest::newRow("late: no hold") << ms(130) << ms(131) << 0 << qint64(0);
  }
  void stepTimerFiresBeforeTheRowAndTheStepHolds() {
    QFETCH(qint64, due);
    QFETCH(qint64, now);
    QFETCH(int, period);
    QFETCH(qint64, hold);
    QCOMPARE(StepTimerPeriodMs(due, now), period);
    QCOMPARE(HoldNs(due, now), hold);
  }

  // 500 rows of 120 ms, each step up to 9 ms late and timers rounded to the
  // millisecond: the last row is still due exactly 500 x 120 ms after the first.
  void latenessDoesNotAddUp() {
    quint32 seed = 12345;
    auto jitter = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return qint64((seed >> 8) % 9000000);
    };
    qint64 due = kFirstRowNs;
    const qint64 first = due;
    qint64 worst = 0;
    for (int row = 0; row < 500; ++row) {
      const qint64 now = due + jitter();
      worst = std::max(worst, now - due);
      const Step s = PlanStep(due, now, 120);
      QCOMPARE(s.anchorNs, due);
      // Timer 2 fires at its time (or at once), then timer 1 for the next row.
      // and the step holds the row until it is due.
      const qint64 t2 = std::max(now, s.rescheduleDueNs);
      const qint64 t1 = t2 + qint64(StepTimerPeriodMs(s.nextRowDueNs, t2)) * kNsPerMs;
      QVERIFY(t1 <= s.nextRowDueNs);
      QCOMPARE(t1 + HoldNs(s.nextRowDueNs, t1), s.nextRowDueNs);
      due = s.nextRowDueNs;
    }
    QVERIFY(worst > ms(8));
    QCOMPARE(due - first, 500 * ms(120));
  }
};

QTEST_MAIN(TestPlaybackSchedule)
#include "tst_playback_schedule.moc"
