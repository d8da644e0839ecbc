// A show's schedule on an injected clock: the starts of an entry, the next
// start across days and the week's end, a whole day read second by second
// starting each entry once at its time, a clock set an hour back starting
// nothing twice, and a jump forward starting only the latest entry passed.
#include "showlist/ShowSchedule.h"

#include <QtTest>

namespace {

// Monday 6 May 2024.
const QDate kMonday(2024, 5, 6);

QDateTime T(const QDate& d, int h, int m, int s = 0) { return QDateTime(d, QTime(h, m, s)); }

ScheduleEntry Every(DayMask days, int fromMin, int toMin, int everyMin, const char* play) {
  ScheduleEntry e;
  e.days = days;
  e.fromMin = fromMin;
  e.toMin = toMin;
  e.everyMin = everyMin;
  e.play = QString::fromLatin1(play);
  return e;
}

ScheduleEntry At(DayMask days, int atMin, const char* play) {
  ScheduleEntry e;
  e.days = days;
  e.atMin = atMin;
  e.play = QString::fromLatin1(play);
  return e;
}

// The starts the clock gives reading every second from `from` to `to`.
QList<QDateTime> ReadEachSecond(CScheduleClock& clock, const QDateTime& from, const QDateTime& to) {
  QList<QDateTime> starts;
  for (QDateTime t = from; t <= to; t = t.addSecs(1))
    if (const auto s = clock.Read(t)) starts << s->at;
  return starts;
}

}  // namespace

class TestShowSchedule : public QObject {
  Q_OBJECT
 private slots:
  void startsOfADay() {
    QCOMPARE(StartsOfDay(Every(kEveryDay, 18 * 60, 22 * 60, 30, "m")),
             (std::vector<int>{1080, 1110, 1140, 1170, 1200, 1230, 1260, 1290}));
    QCOMPARE(StartsOfDay(Every(kEveryDay, 23 * 60, 24 * 60, 25, "m")), (std::vector<int>{1380, 1405, 1430}));
    QCOMPARE(StartsOfDay(At(kEveryDay, 12 * 60 + 15, "m")), (std::vector<int>{735}));
    QVERIFY(EntryOnDay(Every(0x1f, 0, 60, 30, "m"), kMonday.addDays(4)));   // Friday
    QVERIFY(!EntryOnDay(Every(0x1f, 0, 60, 30, "m"), kMonday.addDays(5)));  // Saturday
  }

  void nextStart_data() {
    QTest::addColumn<QDateTime>("after");
    QTest::addColumn<QDateTime>("next");
    QTest::addColumn<int>("entry");
    // mon-fri 18:00..22:00 every 30m; sat,sun at 12:15.
    QTest::newRow("before the first") << T(kMonday, 9, 0) << T(kMonday, 18, 0) << 0;
    QTest::newRow("at a start: the one after") << T(kMonday, 18, 0) << T(kMonday, 18, 30) << 0;
    QTest::newRow("within the range") << T(kMonday, 19, 10, 5) << T(kMonday, 19, 30) << 0;
    QTest::newRow("after the last") << T(kMonday, 21, 31) << T(kMonday.addDays(1), 18, 0) << 0;
    QTest::newRow("friday night: saturday noon") << T(kMonday.addDays(4), 21, 45) << T(kMonday.addDays(5), 12, 15) << 1;
    QTest::newRow("sunday afternoon: monday") << T(kMonday.addDays(6), 13, 0) << T(kMonday.addDays(7), 18, 0) << 0;
  }
  void nextStart() {
    QFETCH(QDateTime, after);
    QFETCH(QDateTime, next);
    QFETCH(int, entry);
    const std::vector<ScheduleEntry> entries = {Every(0x1f, 18 * 60, 22 * 60, 30, "main"), At(0x60, 735, "noon")};
    const auto s = NextStart(entries, after);
    QVERIFY(s);
    QCOMPARE(s->at, next);
    QCOMPARE(s->entry, entry);
  }

  void noStartIsNone() { QVERIFY(!NextStart({}, T(kMonday, 0, 0))); }

  // A day read second by second: each start once, at its second, none at the first reading.
  void aDayStartsEachEntryOnce() {
    CScheduleClock clock({Every(kEveryDay, 0, 24 * 60, 30, "main"), At(kEveryDay, 12 * 60 + 10, "noon")});
    const QList<QDateTime> starts = ReadEachSecond(clock, T(kMonday, 0, 0), T(kMonday, 23, 59, 59));
    QCOMPARE(starts.size(), 48 - 1 + 1);  // 00:30 … 23:30, and 12:10; 00:00 was the first reading
    QCOMPARE(starts.first(), T(kMonday, 0, 30));
    QVERIFY(starts.contains(T(kMonday, 12, 10)));
    QCOMPARE(starts.last(), T(kMonday, 23, 30));
    QCOMPARE(QSet<QDateTime>(starts.begin(), starts.end()).size(), starts.size());
  }

  void aClockSetAnHourBackStartsNothingTwice() {
    CScheduleClock clock({Every(kEveryDay, 18 * 60, 22 * 60, 30, "main")});
    QCOMPARE(ReadEachSecond(clock, T(kMonday, 17, 59, 50), T(kMonday, 19, 0, 10)),
             (QList<QDateTime>{T(kMonday, 18, 0), T(kMonday, 18, 30), T(kMonday, 19, 0)}));
    // Set back an hour, read on past where it was.
    QCOMPARE(ReadEachSecond(clock, T(kMonday, 18, 0, 10), T(kMonday, 19, 0, 10)), QList<QDateTime>{});
    QCOMPARE(ReadEachSecond(clock, T(kMonday, 19, 0, 11), T(kMonday, 19, 30, 0)), QList<QDateTime>{T(kMonday, 19, 30)});
  }

  void aJumpForwardStartsTheLatestPassed() {
    CScheduleClock clock({Every(kEveryDay, 18 * 60, 22 * 60, 30, "main"), At(kEveryDay, 20 * 60 + 40, "late")});
    QVERIFY(!clock.Read(T(kMonday, 18, 10)));
    const auto s = clock.Read(T(kMonday, 20, 50));  // 18:30 … 20:30 and 20:40 passed
    QVERIFY(s);
    QCOMPARE(s->at, T(kMonday, 20, 40));
    QCOMPARE(s->entry, 1);
    QCOMPARE(ReadEachSecond(clock, T(kMonday, 20, 50, 1), T(kMonday, 21, 0, 0)), QList<QDateTime>{T(kMonday, 21, 0)});
    // Over a night into the next day: the latest of the new day's starts.
    const auto next = clock.Read(T(kMonday.addDays(1), 18, 45));
    QVERIFY(next);
    QCOMPARE(next->at, T(kMonday.addDays(1), 18, 30));
  }

  void theFirstReadingStartsNothing() {
    CScheduleClock clock({At(kEveryDay, 18 * 60, "main")});
    QVERIFY(!clock.Read(T(kMonday, 18, 0)));
    QVERIFY(!clock.Read(T(kMonday, 18, 0, 1)));
  }
};

QTEST_GUILESS_MAIN(TestShowSchedule)
#include "tst_show_schedule.moc"
