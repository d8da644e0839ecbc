// Easing baked into sub-moves, for each ease and a table of durations and
// channel counts: every sub-move on the 20 ms grid, the row's span kept and
// its pose reached, the line's budget (19 bytes per 20 ms) held by every
// message, and the board model's path within 2 steps of the eased curve
// wherever the row is not flagged coarse.
#include "sequence/BoardPath.h"
#include "sequence/EasedRows.h"

#include <QtTest>

class TestEasedRows : public QObject {
  Q_OBJECT
 private slots:
  void bakedWithinTheCurveAndTheBudget_data();
  void bakedWithinTheCurveAndTheBudget();
  void linearRowsPassAsTheyAre();
};

void TestEasedRows::bakedWithinTheCurveAndTheBudget_data() {
  QTest::addColumn<int>("ease");
  QTest::addColumn<int>("stepTime");
  QTest::addColumn<int>("channels");
  QTest::addColumn<int>("diff");
  QTest::addColumn<bool>("mustFit");  // the budget can carry it: not coarse
  const char* names[] = {"linear", "in", "out", "in-out", "hold-jump"};
  for (int e = 1; e < kEaseCount; ++e)
    for (int t : {120, 500, 1000, 3000})
      for (int c : {1, 4, 16}) {
        const bool fits = c <= 4 && t >= 500 && e != int(Ease::HoldJump);
        QTest::addRow("%s %d ms %d ch", names[e], t, c) << e << t << c << 100 << fits;
      }
  QTest::newRow("in-out 1000 ms falling") << int(Ease::InOut) << 1000 << 2 << -120 << true;
}

void TestEasedRows::bakedWithinTheCurveAndTheBudget() {
  QFETCH(int, ease);
  QFETCH(int, stepTime);
  QFETCH(int, channels);
  QFETCH(int, diff);
  QFETCH(bool, mustFit);
  Pose before;
  before.fill(125);
  EasedRow row;
  row.stepTime = stepTime;
  row.pose = before;
  row.ease = Ease(ease);
  for (int k = 0; k < channels; ++k) row.pose[size_t(k)] = 125 + diff;
  // A plain row before, a row after: only the eased one is cut.
  EasedRow first{500, before, Ease::Linear};
  EasedRow after{500, before, Ease::Linear};
  const BakeResult baked = Bake(before, {first, row, after});
  QCOMPARE(baked.coarse.size(), size_t(3));
  QVERIFY(!baked.coarse[0] && !baked.coarse[2]);
  if (mustFit) QVERIFY2(!baked.coarse[1], qPrintable(QString::number(baked.largestError[1])));
  std::vector<BoardPath::Row> sub;
  int span = 0;
  Pose last = before;
  for (const BakedRow& b : baked.rows) {
    if (b.line != 1) continue;
    QVERIFY(b.stepTime > 0);
    QCOMPARE(b.stepTime % 20, 0);
    span += b.stepTime;
    // The line's budget: this message's bytes within 19 per 20 ms of its time.
    Pose l = last;
    const QByteArray bytes = BuildTimedMove(b.pose, l, b.stepTime);
    QVERIFY2(bytes.size() * 20 <= kBudgetBytesPer20Ms * b.stepTime || baked.coarse[1],
             qPrintable(QStringLiteral("%1 bytes in %2 ms").arg(bytes.size()).arg(b.stepTime)));
    last = b.pose;
    sub.push_back({b.stepTime, b.pose});
  }
  QCOMPARE(last, row.pose);
  QCOMPARE(span, BoardPath::RowSpanMs(stepTime));
  // The board model playing the sub-moves against the eased curve, every 20 ms.
  const int units = span / 20;
  double worst = 0;
  for (int k = 0; k < channels; ++k) {
    const std::vector<double> trace = BoardPath::Trace(before, sub, k, units + 1);
    for (int n = 1; n <= units; ++n) {
      const double curve = 125 + diff * EaseAt(Ease(ease), double(n) / units);
      worst = std::max(worst, std::abs(trace[size_t(n)] - curve));
    }
  }
  if (!baked.coarse[1]) QVERIFY2(worst <= kEaseTolerance + 0.5, qPrintable(QString::number(worst)));
  else QVERIFY(baked.largestError[1] > kEaseTolerance || sub.size() == 1);
}

void TestEasedRows::linearRowsPassAsTheyAre() {
  Pose before;
  before.fill(125);
  std::vector<EasedRow> rows;
  for (int i = 0; i < 5; ++i) {
    EasedRow r{130 + 20 * i, before, Ease::Linear};
    r.pose[3] = 60 + 30 * i;
    rows.push_back(r);
  }
  const BakeResult baked = Bake(before, rows);
  QCOMPARE(baked.rows.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    QCOMPARE(baked.rows[i].stepTime, rows[i].stepTime);
    QCOMPARE(baked.rows[i].pose, rows[i].pose);
    QCOMPARE(baked.rows[i].line, int(i));
  }
  QCOMPARE(ShortestSubMove(1), 20);   // 6 bytes
  QCOMPARE(ShortestSubMove(5), 20);   // 18 bytes
  QCOMPARE(ShortestSubMove(6), 40);   // 21 bytes
  QCOMPARE(ShortestSubMove(16), 60);  // 51 bytes
}

QTEST_MAIN(TestEasedRows)
#include "tst_eased_rows.moc"
