// The playback schedule's arithmetic: line times, rows written early by their
// line time so that their end bytes arrive when due, the overlap rule, the
// first row and the music start, the plan of one step (on time, late,
// stalled, short rows, with music leading), rows passed over after a stall,
// the rows following the music's real start, timer periods, and that lateness
// does not add up over a long run.
#include "link/LineTime.h"
#include "link/RateCode.h"
#include "sequence/PlaySchedule.h"

#include <QtTest>

using namespace PlaySchedule;

namespace {
constexpr qint64 ms(double v) { return qint64(v * 1e6); }
constexpr qint32 kBaud = 9600;
const qint64 kLongest = LineTimeNs(kLongestTimedMoveBytes, kBaud);  // 53.125 ms

Pose Uniform(int v) {
  Pose p;
  p.fill(v);
  return p;
}

// A row after an unchanged table of 125: `channels` channels moved by `diff`.
QByteArray Row(int channels, int diff, int stepTime) {
  Pose last = Uniform(125), pose = Uniform(125);
  for (int i = 0; i < channels; ++i) pose[size_t(i)] += diff;
  return BuildTimedMove(pose, last, stepTime);
}

// One row as the window plays it: written at its write time (or at `now` when
// the program comes late), its end byte after its line time.
struct Played {
  qint64 write, end;
};
Played Play(qint64 due, qint64 line, qint64& lineFree, qint64 now = 0) {
  const qint64 write = std::max(WriteTimeNs(due, line, lineFree), now);
  const qint64 end = EndByteNs(write, line, lineFree);
  lineFree = end;
  return {write, end};
}
}  // namespace

class TestPlaybackSchedule : public QObject {
  Q_OBJECT
 private slots:
  void lineTime_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("baud");
    QTest::addColumn<qint64>("ns");
    QTest::newRow("one byte at 9600") << 1 << 9600 << qint64(1041666);
    QTest::newRow("no change: 3 bytes") << 3 << 9600 << ms(3.125);
    QTest::newRow("direct: 4 bytes") << 4 << 9600 << qint64(4166666);
    QTest::newRow("16 channels with codes: 51 bytes") << 51 << 9600 << ms(53.125);
    QTest::newRow("51 bytes at 115200") << 51 << 115200 << qint64(4427083);
    QTest::newRow("nothing") << 0 << 9600 << qint64(0);
    QTest::newRow("unknown rate: instantaneous") << 51 << 0 << qint64(0);
  }
  void lineTime() {
    QFETCH(int, bytes);
    QFETCH(int, baud);
    QFETCH(qint64, ns);
    QCOMPARE(LineTimeNs(bytes, baud), ns);
  }

  // Rows of 0, 1, 8 and 16 changed channels, with rate codes (1000 ms, 5
  // steps: rate 5) and without (120 ms, 100 steps: rate 833): each is written
  // its line time before its end byte is due.
  void writeTimeIsDueMinusLineTime_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("codes");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("write");  // for an end byte due at 1000 ms
    QTest::newRow("no change") << 0 << true << 3 << ms(996.875);
    QTest::newRow("1 channel, code") << 1 << true << 6 << ms(993.75);
    QTest::newRow("1 channel, no code") << 1 << false << 5 << qint64(994791667);
    QTest::newRow("8 channels, codes") << 8 << true << 27 << ms(971.875);
    QTest::newRow("8 channels, no codes") << 8 << false << 19 << qint64(980208334);
    QTest::newRow("16 channels, codes") << 16 << true << 51 << ms(946.875);
    QTest::newRow("16 channels, no codes") << 16 << false << 35 << qint64(963541667);
  }
  void writeTimeIsDueMinusLineTime() {
    QFETCH(int, channels);
    QFETCH(bool, codes);
    QFETCH(int, bytes);
    QFETCH(qint64, write);
    const QByteArray row = codes ? Row(channels, 5, 1000) : Row(channels, 100, 120);
    QCOMPARE(row.size(), bytes);
    const qint64 line = LineTimeNs(row.size(), kBaud);
    QCOMPARE(WriteTimeNs(ms(1000), line, ms(900)), write);
    QCOMPARE(EndByteNs(write, line, ms(900)), ms(1000));
  }

  // A row whose early start would overlap the row before it, still on the
  // line, goes out as soon as the line is free, and lands that much later.
  void overlapWaitsForTheLine_data() {
    QTest::addColumn<qint64>("due");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("lineFree");
    QTest::addColumn<qint64>("write");
    QTest::addColumn<qint64>("end");
    QTest::newRow("line free in time") << ms(1000) << 51 << ms(940) << ms(946.875) << ms(1000);
    QTest::newRow("line free just in time") << ms(1000) << 51 << ms(946.875) << ms(946.875) << ms(1000);
    QTest::newRow("still on the line: waits") << ms(1000) << 51 << ms(960) << ms(960) << ms(1013.125);
    QTest::newRow("short row behind a long one") << ms(1000) << 3 << ms(999) << ms(999) << ms(1002.125);
    QTest::newRow("line busy past the due time") << ms(1000) << 3 << ms(1010) << ms(1010) << ms(1013.125);
  }
  void overlapWaitsForTheLine() {
    QFETCH(qint64, due);
    QFETCH(int, bytes);
    QFETCH(qint64, lineFree);
    QFETCH(qint64, write);
    QFETCH(qint64, end);
    const qint64 line = LineTimeNs(bytes, kBaud);
    QCOMPARE(WriteTimeNs(due, line, lineFree), write);
    QCOMPARE(EndByteNs(write, line, lineFree), end);
    // Written any earlier, the bytes would still wait behind the row before.
    QCOMPARE(EndByteNs(write - ms(5), line, lineFree), std::max(end - ms(5), lineFree + line));
  }

  // 3-byte and 51-byte rows in turn at 120 ms, as the window plays them: every
  // end byte on the ideal grid of the first, and each row known (read) before
  // its write time.
  void alternatingRowsLandOnTheGrid() {
    const qint64 short3 = LineTimeNs(3, kBaud), long51 = LineTimeNs(51, kBaud);
    const Start start = PlanStart(kFirstRowNs, long51, 0);
    QCOMPARE(start.writeNs, kFirstRowNs);
    qint64 lineFree = 0;
    qint64 due = start.dueNs;
    for (int row = 0; row < 200; ++row) {
      const qint64 line = row % 2 ? short3 : long51;
      const Played p = Play(due, line, lineFree);
      if (row > 0) QVERIFY(ReadDueNs(due, kLongest) + kLeadNs <= p.write);
      QCOMPARE(p.write, row == 0 ? kFirstRowNs : due - line);
      QCOMPARE(p.end, start.dueNs + row * ms(120));
      const Step s = PlanStep(due, p.write, p.end, 120, kLongest, false);
      QCOMPARE(s.anchorNs, due);
      QVERIFY(s.rescheduleDueNs <= ReadDueNs(s.nextRowDueNs, kLongest));
      due = s.nextRowDueNs;
    }
  }

  // The first row goes out at once; music alongside starts `offset` after its
  // end byte arrives, and a music start further ahead than that holds the row.
  void planStart_data() {
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint64>("write");
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("music");
    QTest::newRow("read early: written at 10 ms") << ms(8) << 3 << 0 << ms(10) << ms(13.125) << ms(13.125);
    QTest::newRow("51 bytes") << ms(8) << 51 << 0 << ms(10) << ms(63.125) << ms(63.125);
    QTest::newRow("read late: written now") << ms(25) << 3 << 0 << ms(25) << ms(28.125) << ms(28.125);
    QTest::newRow("music 100 ms after") << ms(8) << 3 << 100 << ms(10) << ms(13.125) << ms(113.125);
    QTest::newRow("music 3 ms before: with the write") << ms(8) << 3 << -3 << ms(10) << ms(13.125) << ms(10.125);
    QTest::newRow("music 200 ms before: the row waits") << ms(8) << 3 << -200 << ms(206.875) << ms(210)
                                                        << ms(10);
    QTest::newRow("music 500 ms before 51 bytes") << ms(8) << 51 << -500 << ms(456.875) << ms(510) << ms(10);
  }
  void planStart() {
    QFETCH(qint64, now);
    QFETCH(int, bytes);
    QFETCH(int, offset);
    QFETCH(qint64, write);
    QFETCH(qint64, due);
    QFETCH(qint64, music);
    const Start s = PlanStart(now, LineTimeNs(bytes, kBaud), offset);
    QCOMPARE(s.writeNs, write);
    QCOMPARE(s.dueNs, due);
    QCOMPARE(s.musicNs, music);
    QVERIFY(s.musicNs >= std::max(now, kFirstRowNs));  // never in the past
    QCOMPARE(s.musicNs - s.dueNs, offset * kNsPerMs);  // the board's first move and the music agree
  }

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
    QTest::addColumn<qint64>("write");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<bool>("keepGrid");
    QTest::addColumn<qint64>("anchor");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("reschedule");
    // The next row due 120 ms on; timer 2 waits 40 ms after the write, and
    // timer 1 reads the next row 55.125 ms before it is due.
    QTest::newRow("on time") << ms(130) << ms(126.875) << ms(130) << 120 << false << ms(130) << ms(250)
                             << ms(166.875);
    QTest::newRow("130 ms row: next 120 ms later") << ms(130) << ms(126.875) << ms(130) << 130 << false
                                                   << ms(130) << ms(250) << ms(166.875);
    QTest::newRow("late: the next row keeps its time") << ms(130) << ms(135) << ms(138.125) << 120 << false
                                                       << ms(130) << ms(250) << ms(175);
    QTest::newRow("late past the wait") << ms(130) << ms(200) << ms(203.125) << 1000 << false << ms(130)
                                        << ms(1130) << ms(240);
    QTest::newRow("late, the read comes first") << ms(130) << ms(180) << ms(183.125) << 120 << false << ms(130)
                                                << ms(250) << ms(194.875);
    QTest::newRow("40 ms still left: kept") << ms(130) << ms(206.875) << ms(210) << 120 << false << ms(130)
                                            << ms(250) << ms(194.875);
    QTest::newRow("less than 40 ms left: from the end byte") << ms(130) << ms(207.375) << ms(210.5) << 120
                                                             << false << ms(210.5) << ms(330.5) << ms(247.375);
    QTest::newRow("stalled a second: from the end byte") << ms(130) << ms(1130) << ms(1133.125) << 120 << false
                                                         << ms(1133.125) << ms(1253.125) << ms(1170);
    QTest::newRow("stalled, music leads: grid kept") << ms(130) << ms(1130) << ms(1133.125) << 120 << true
                                                     << ms(130) << ms(250) << ms(194.875);
    QTest::newRow("40 ms row on time") << ms(130) << ms(126.875) << ms(130) << 40 << false << ms(130)
                                       << ms(170) << ms(114.875);
    QTest::newRow("40 ms row late: from the end byte") << ms(130) << ms(128) << ms(131) << 59 << false
                                                       << ms(131) << ms(171) << ms(115.875);
    QTest::newRow("0 ms row: one unit later") << ms(130) << ms(126.875) << ms(130) << 0 << false << ms(130)
                                              << ms(150) << ms(94.875);
  }
  void planStep() {
    QFETCH(qint64, due);
    QFETCH(qint64, write);
    QFETCH(qint64, end);
    QFETCH(int, stepTime);
    QFETCH(bool, keepGrid);
    QFETCH(qint64, anchor);
    QFETCH(qint64, next);
    QFETCH(qint64, reschedule);
    const Step s = PlanStep(due, write, end, stepTime, kLongest, keepGrid);
    QCOMPARE(s.anchorNs, anchor);
    QCOMPARE(s.nextRowDueNs, next);
    QCOMPARE(s.rescheduleDueNs, reschedule);
    QVERIFY(s.rescheduleDueNs <= ReadDueNs(s.nextRowDueNs, kLongest));
  }

  // With music leading, a row the program reaches late is passed over when,
  // written now, it would keep the next row (however long) from its time.
  void rowPassed_data() {
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("lineFree");
    QTest::addColumn<bool>("passed");
    // Due at 1000 ms, 120 ms rows: the next row may need the line from 1066.875 ms.
    QTest::newRow("on time") << ms(990) << 3 << ms(0) << false;
    QTest::newRow("on time, line busy: the overlap rule, not a skip") << ms(940) << 51 << ms(990) << false;
    QTest::newRow("a little late") << ms(1010) << 3 << ms(0) << false;
    QTest::newRow("3 bytes late, still in time for the next") << ms(1063.75) << 3 << ms(0) << false;
    QTest::newRow("3 bytes too late") << ms(1064) << 3 << ms(0) << true;
    QTest::newRow("51 bytes late, in time") << ms(1013.75) << 51 << ms(0) << false;
    QTest::newRow("51 bytes too late") << ms(1014) << 51 << ms(0) << true;
    QTest::newRow("late and behind a busy line") << ms(1010) << 3 << ms(1064) << true;
    QTest::newRow("its whole slot gone") << ms(1130) << 3 << ms(0) << true;
  }
  void rowPassed() {
    QFETCH(qint64, now);
    QFETCH(int, bytes);
    QFETCH(qint64, lineFree);
    QFETCH(bool, passed);
    QCOMPARE(RowPassed(ms(1000), LineTimeNs(bytes, kBaud), 120, now, lineFree, kLongest), passed);
  }

  // Music leads through a 500 ms stall: the rows whose time passed are
  // skipped and counted, the row due now goes out, and every row after it is
  // back on the original grid, none in a burst.
  void stallWithMusicKeepsTheGrid() {
    const qint64 line = LineTimeNs(6, kBaud);
    const Start start = PlanStart(kFirstRowNs, line, 0);
    qint64 due = start.dueNs, lineFree = 0, lastWrite = -1;
    int skipped = 0;
    bool stalled = false;
    for (int row = 0; row < 30; ++row) {
      qint64 now = row == 0 ? kFirstRowNs : ReadDueNs(due, kLongest);
      if (row == 10) {
        now += ms(500);
        stalled = true;
      }
      while (row > 0 && RowPassed(due, line, 120, now, lineFree, kLongest)) {
        ++skipped;
        due += RowSpacingNs(120);
      }
      const Played p = Play(due, line, lineFree, now);
      QCOMPARE((due - start.dueNs) % ms(120), qint64(0));  // on the original grid
      if (lastWrite >= 0) QVERIFY2(p.write - lastWrite >= ms(60), qPrintable(QString::number(row)));
      if (stalled) {
        // The row sent after the stall is the one due now, or the next.
        QVERIFY(now - ms(120) < due && due < now + ms(120));
        QVERIFY(p.end >= due);
        stalled = false;
      } else {
        QCOMPARE(p.end, due);
      }
      lastWrite = p.write;
      const Step s = PlanStep(due, p.write, p.end, 120, kLongest, true);
      QCOMPARE(s.anchorNs, due);
      due = s.nextRowDueNs;
    }
    QCOMPARE(skipped, 4);  // 500 ms: four rows of 120 ms
    QCOMPARE(due, start.dueNs + (30 + skipped) * ms(120));
  }

  // The music's position shows when it really started; the rows move by
  // the difference from the planned start (here 100 ms).
  void musicShift_data() {
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("played");  // ms
    QTest::addColumn<qint64>("shift");   // -1: not yet
    QTest::newRow("not settled") << ms(200) << qint64(19) << qint64(-1);
    QTest::newRow("started 80 ms late") << ms(200) << qint64(20) << ms(80);
    QTest::newRow("on time") << ms(200) << qint64(100) << qint64(0);
    QTest::newRow("started 50 ms early") << ms(200) << qint64(150) << ms(-50);
    QTest::newRow("a second late: kept") << ms(1120) << qint64(20) << ms(1000);
    QTest::newRow("five seconds late: kept") << ms(5120) << qint64(20) << ms(5000);
    QTest::newRow("moved meanwhile (late): ignored") << ms(6000) << qint64(20) << qint64(0);
    QTest::newRow("moved meanwhile (ahead): ignored") << ms(200) << qint64(5200) << qint64(0);
  }
  void musicShift() {
    QFETCH(qint64, now);
    QFETCH(qint64, played);
    QFETCH(qint64, shift);
    const std::optional<qint64> got = MusicShiftNs(ms(100), now, played);
    QCOMPARE(got.has_value(), shift != -1);
    if (got) QCOMPARE(*got, shift);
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

  void stepTimerFiresBeforeTheWriteAndTheTickHolds_data() {
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("period");
    QTest::addColumn<qint64>("hold");
    QTest::addColumn<bool>("writeNow");
    QTest::newRow("first row") << kFirstRowNs << qint64(0) << 8 << ms(3) << false;
    QTest::newRow("80 ms ahead") << ms(130) << ms(50) << 78 << ms(3) << false;
    QTest::newRow("3.5 ms ahead") << ms(130) << ms(126.5) << 2 << ms(3) << false;
    QTest::newRow("3 ms ahead") << ms(130) << ms(127) << 1 << ms(3) << true;
    QTest::newRow("fired 2 ms early") << ms(130) << ms(128) << 0 << ms(2) << true;
    QTest::newRow("fired 0.3 ms early") << ms(130) << ms(130) - 300000 << 0 << qint64(300000) << true;
    QTest::newRow("due now") << ms(130) << ms(130) << 0 << qint64(0) << true;
    QTest::newRow("late: no hold") << ms(130) << ms(131) << 0 << qint64(0) << true;
  }
  void stepTimerFiresBeforeTheWriteAndTheTickHolds() {
    QFETCH(qint64, due);
    QFETCH(qint64, now);
    QFETCH(int, period);
    QFETCH(qint64, hold);
    QFETCH(bool, writeNow);
    QCOMPARE(StepTimerPeriodMs(due, now), period);
    QCOMPARE(HoldNs(due, now), hold);
    QCOMPARE(WriteNow(due, now), writeNow);
  }

  // 500 rows of 120 ms, alternating 3 and 51 bytes, each step up to 9 ms late
  // and timers rounded to the millisecond: every write is still made on time
  // by the hold, and the last row is due exactly 500 x 120 ms after the first.
  void latenessDoesNotAddUp() {
    quint32 seed = 12345;
    auto jitter = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return qint64((seed >> 8) % 9000000);
    };
    const Start start = PlanStart(kFirstRowNs, LineTimeNs(51, kBaud), 0);
    qint64 due = start.dueNs, lineFree = start.writeNs + LineTimeNs(51, kBaud);
    qint64 write = start.writeNs;
    qint64 worst = 0;
    for (int row = 1; row < 500; ++row) {
      const qint64 lateBy = jitter();
      worst = std::max(worst, lateBy);
      const qint64 prevWrite = write;
      const Step s = PlanStep(due, prevWrite, lineFree, 120, kLongest, false);
      QCOMPARE(s.anchorNs, due);
      // Timer 2 fires at its time plus lateness, then timer 1 reads the next
      // row and a second tick of timer 1 holds it until its write time.
      const qint64 t2 = s.rescheduleDueNs + lateBy;
      const qint64 read = t2 + qint64(PeriodMs(ReadDueNs(s.nextRowDueNs, kLongest), t2)) * kNsPerMs;
      const qint64 line = LineTimeNs(row % 2 ? 3 : 51, kBaud);
      const qint64 w = WriteTimeNs(s.nextRowDueNs, line, lineFree);
      QVERIFY(read <= w);
      const qint64 tick = WriteNow(w, read) ? read : read + qint64(StepTimerPeriodMs(w, read)) * kNsPerMs;
      QVERIFY(tick <= w);
      write = tick + HoldNs(w, tick);
      QCOMPARE(write, w);
      lineFree = EndByteNs(write, line, lineFree);
      QCOMPARE(lineFree, s.nextRowDueNs);
      due = s.nextRowDueNs;
    }
    QVERIFY(worst > ms(8));
    QCOMPARE(due - start.dueNs, 499 * ms(120));
  }
};

QTEST_MAIN(TestPlaybackSchedule)
#include "tst_playback_schedule.moc"
