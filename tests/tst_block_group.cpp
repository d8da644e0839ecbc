// A group of rows moved or stretched on the timeline, without a window: which
// step times change, that every one written is on the 20 ms grid within
// 120..5000, where a limit stops the change, snapping to a 120 BPM grid
// (a beat every 500 ms from 0), and the preview of several rows at once.
#include "timeline/BlockGroup.h"

#include <QtTest>

using Changes = std::vector<std::pair<int, int>>;
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(Changes)
Q_DECLARE_METATYPE(GroupPlan::Why)

namespace {
CTimelineBlocks BlocksOf(const std::vector<int>& stepTimes) {
  std::vector<TimelineRow> rows;
  for (int t : stepTimes) rows.push_back({t, 0, false, {}});
  CTimelineBlocks b;
  b.SetRows(rows);
  return b;
}
const BeatGrid kGrid{120, 0};

// Every step time written is one the editing commands accept, on the grid.
void CheckWritten(const GroupPlan& plan) {
  for (const auto& [line, t] : plan.stepTimes) {
    QVERIFY2(t >= kMinStepTime && t <= kMaxStepTime, qPrintable(QString::number(t)));
    QCOMPARE(t % kStepUnitMs, 0);
  }
}
}  // namespace

class TestBlockGroup : public QObject {
  Q_OBJECT

 private slots:
  // The row before the group takes up the distance; the group keeps its rows.
  void moveWritesTheRowBefore_data() {
    QTest::addColumn<std::vector<int>>("stepTimes");
    QTest::addColumn<std::vector<int>>("lines");
    QTest::addColumn<double>("toStart");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<GroupPlan::Why>("why");
    const std::vector<int> four{500, 500, 500, 500};
    using W = GroupPlan::Why;
    QTest::newRow("later") << four << std::vector<int>{2, 3} << 1100.0 << false << Changes{{1, 600}} << qint64(1100) << W::None;
    QTest::newRow("earlier, to 20 ms") << four << std::vector<int>{2, 3} << 893.0 << false << Changes{{1, 400}}
                                       << qint64(900) << W::None;
    QTest::newRow("snaps to the beat") << four << std::vector<int>{2} << 1380.0 << true << Changes{{1, 1000}}
                                       << qint64(1500) << W::None;
    QTest::newRow("beat too far: no snap") << four << std::vector<int>{2} << 1200.0 << true << Changes{{1, 700}}
                                           << qint64(1200) << W::None;
    QTest::newRow("stops at 120") << four << std::vector<int>{2, 3} << 200.0 << false << Changes{{1, 120}}
                                  << qint64(620) << W::AtShortest;
    QTest::newRow("stops at 5000") << four << std::vector<int>{1, 3} << 9000.0 << false << Changes{{0, 5000}}
                                   << qint64(5000) << W::AtLongest;
    QTest::newRow("first row: nothing before") << four << std::vector<int>{0, 1} << 300.0 << false << Changes{}
                                               << qint64(0) << W::NoRowBefore;
    QTest::newRow("a row off the grid") << std::vector<int>{130, 500} << std::vector<int>{1} << 240.0 << false
                                        << Changes{{0, 240}} << qint64(240) << W::None;
  }
  void moveWritesTheRowBefore() {
    QFETCH(std::vector<int>, stepTimes);
    QFETCH(std::vector<int>, lines);
    QFETCH(double, toStart);
    QFETCH(bool, snap);
    const CTimelineBlocks b = BlocksOf(stepTimes);
    const GroupPlan plan = PlanGroupMove(b, lines, toStart, snap ? &kGrid : nullptr, 150);
    QTEST(plan.stepTimes, "changes");
    QTEST(plan.startMs, "start");
    QTEST(plan.why, "why");
    CheckWritten(plan);
    // The group itself keeps its length.
    QCOMPARE(plan.endMs - plan.startMs, b.End(lines.back()) - b.Start(lines.front()));
  }

  void scaleEachRow_data() {
    QTest::addColumn<std::vector<int>>("stepTimes");
    QTest::addColumn<std::vector<int>>("lines");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<GroupPlan::Why>("why");
    const std::vector<int> rows{400, 1000, 240, 4000};
    const std::vector<int> all{0, 1, 2, 3};
    using W = GroupPlan::Why;
    QTest::newRow("150 %, held at 5000") << rows << all << 1.5 << false
                                         << Changes{{0, 600}, {1, 1500}, {2, 360}, {3, 5000}} << W::AtLongest;
    QTest::newRow("to the floor") << rows << all << 0.02 << false
                                  << Changes{{0, 120}, {1, 120}, {2, 120}, {3, 120}} << W::AtShortest;
    QTest::newRow("rounded to 20 ms") << std::vector<int>{500, 500} << std::vector<int>{0, 1} << 1.07 << false
                                      << Changes{{0, 540}, {1, 540}} << W::None;
    QTest::newRow("a row between stays") << rows << std::vector<int>{0, 2} << 2.0 << false
                                         << Changes{{0, 800}, {2, 480}} << W::None;
    // 660 + 660 would end at 1320: the nearest beat, 1500, takes the end.
    QTest::newRow("end to the beat") << std::vector<int>{500, 500, 500} << std::vector<int>{0, 1} << 1.32 << true
                                     << Changes{{0, 760}, {1, 740}} << W::None;
  }
  void scaleEachRow() {
    QFETCH(std::vector<int>, stepTimes);
    QFETCH(std::vector<int>, lines);
    QFETCH(double, factor);
    QFETCH(bool, snap);
    const CTimelineBlocks b = BlocksOf(stepTimes);
    const GroupPlan plan = PlanGroupScale(b, lines, factor, snap ? &kGrid : nullptr, 1e9);
    QTEST(plan.stepTimes, "changes");
    QTEST(plan.why, "why");
    CheckWritten(plan);
    QCOMPARE(plan.startMs, b.Start(lines.front()));
    if (snap) QCOMPARE(std::fmod(double(plan.endMs), kGrid.PeriodMs()), 0.0);
  }

  // The group's end dragged (or moved by a key): the rows scaled alike, the
  // rounding taken up from the last row back, so the end lands where asked.
  void endAtLandsWhereAsked_data() {
    QTest::addColumn<std::vector<int>>("lines");
    QTest::addColumn<double>("end");
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<qint64>("landed");
    QTest::addColumn<GroupPlan::Why>("why");
    using W = GroupPlan::Why;
    QTest::newRow("one step later") << std::vector<int>{0, 1, 2} << 1520.0 << Changes{{2, 520}} << qint64(1520) << W::None;
    QTest::newRow("one step earlier") << std::vector<int>{1, 2} << 1480.0 << Changes{{2, 480}} << qint64(1480) << W::None;
    QTest::newRow("twice as long") << std::vector<int>{1, 2} << 2500.0 << Changes{{1, 1000}, {2, 1000}} << qint64(2500)
                                   << W::None;
    QTest::newRow("shorter than the floor") << std::vector<int>{1, 2} << 600.0 << Changes{{1, 120}, {2, 120}}
                                            << qint64(740) << W::AtShortest;
    QTest::newRow("a row between stays") << std::vector<int>{0, 2} << 2500.0 << Changes{{0, 1000}, {2, 1000}}
                                         << qint64(2500) << W::None;
  }
  void endAtLandsWhereAsked() {
    QFETCH(std::vector<int>, lines);
    QFETCH(double, end);
    const CTimelineBlocks b = BlocksOf({500, 500, 500});
    const GroupPlan plan = PlanGroupEndAt(b, lines, end, nullptr, -1);
    QTEST(plan.stepTimes, "changes");
    QTEST(plan.endMs, "landed");
    QTEST(plan.why, "why");
    CheckWritten(plan);
  }

  // The plans read the stored rows, so a drag plans from its own preview; the
  // preview lays out several rows at once.
  void previewOfSeveralRows() {
    CTimelineBlocks b = BlocksOf({500, 500, 500, 500});
    const std::vector<int> lines{1, 2};
    const GroupPlan first = PlanGroupEndAt(b, lines, 2000, nullptr, -1);
    b.SetOverrides(first.stepTimes);
    QCOMPARE(b.End(2), qint64(2000));
    QCOMPARE(b.StepTime(1), 760);
    QCOMPARE(b.StepTime(3), 500);
    QCOMPARE(PlanGroupEndAt(b, lines, 2000, nullptr, -1).stepTimes, first.stepTimes);
    b.ClearOverride();
    QCOMPARE(b.End(2), qint64(1500));
  }

  void linesUnderASpan() {
    const CTimelineBlocks b = BlocksOf({500, 500, 500, 500});
    QCOMPARE(LinesCovered(b, 1700, 600), (std::vector<int>{1, 2, 3}));
    QCOMPARE(LinesCovered(b, 510, 520), (std::vector<int>{1}));
    QCOMPARE(LinesCovered(b, 2100, 3000), (std::vector<int>{}));
    QCOMPARE(LinesBetween(4, 2), (std::vector<int>{2, 3, 4}));
  }
};

QTEST_MAIN(TestBlockGroup)
#include "tst_block_group.moc"
