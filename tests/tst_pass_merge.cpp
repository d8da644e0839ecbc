// A recorded pass merged into existing rows, played on the board model: the
// armed channels follow the pass, every other channel keeps the path it had
// (within the tolerance), the rows outside the pass stay as they were, and
// each new row's "总时间" is the moment it is sent.
#include "sequence/BoardPath.h"
#include "sequence/EditHistory.h"
#include "sequence/PassMerge.h"
#include "support/SequenceFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
MotionRecord Row(int stepTime, std::initializer_list<std::pair<int, int>> channels, const MotionRecord* before) {
  MotionRecord r;
  r.stepTime = stepTime;
  r.totalTime = 77;  // a value no new row gets
  if (before) r.positions = before->positions;
  else r.positions.fill(125);
  for (auto [ch, p] : channels) r.positions[size_t(ch - 1)] = p;
  return r;
}

std::vector<MotionRecord> Existing() {
  std::vector<MotionRecord> rows;
  rows.push_back(Row(500, {{1, 100}}, nullptr));
  rows.push_back(Row(1000, {{1, 200}, {2, 60}, {3, 140}}, &rows.back()));
  rows.push_back(Row(130, {{3, 250}}, &rows.back()));  // too fast for a rate code, held 120 ms
  rows.push_back(Row(2000, {{1, 50}, {3, 100}, {16, 0}}, &rows.back()));
  rows.push_back(Row(760, {{2, 200}, {4, 30}}, &rows.back()));
  rows.push_back(Row(400, {{1, 125}}, &rows.back()));
  return rows;  // 0, 500, 1500, 1620, 3620, 4380, ends at 4780
}

// Channel 2 swings slowly, channel 5 ramps.
SampledPath Pass(qint64 startMs, int count) {
  SampledPath p;
  p.startMs = startMs;
  p.channels = {1, 4};
  p.samples.resize(2);
  for (int i = 0; i < count; ++i) {
    p.samples[0].push_back(125 + 8 * std::sin(i * 0.05));
    p.samples[1].push_back(40 + i * 0.1);
  }
  return p;
}

std::vector<double> Played(const std::vector<MotionRecord>& rows, int ch, int count) {
  std::vector<BoardPath::Row> played;
  for (const MotionRecord& r : rows) played.push_back({r.stepTime, r.positions});
  Pose start;
  start.fill(125);
  return BoardPath::Trace(start, played, ch, count);
}

qint64 EndMs(const std::vector<MotionRecord>& rows) {
  qint64 t = 0;
  for (const MotionRecord& r : rows) t += BoardPath::RowSpanMs(r.stepTime);
  return t;
}
}  // namespace

class TestPassMerge : public QObject {
  Q_OBJECT
 private slots:
  void merged_data();
  void merged();
  void writtenAsOneStep();
};

void TestPassMerge::merged_data() {
  QTest::addColumn<qint64>("startMs");
  QTest::addColumn<int>("samples");
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("settle");  // samples after the start where an armed channel may be off
  QTest::addColumn<double>("bound");
  QTest::newRow("from a row's start into a long row") << qint64(500) << 121 << 1 << 3 << 0 << 2.0;  // to 2900
  // Channel 2 stands at 104.8 on its old path at 700 ms and the pass puts it
  // at 125: 20 steps are more than a row of 120 ms makes at once (above 400
  // per second takes 48), so the board reaches the pass within a row, and the
  // error there is reported.
  QTest::newRow("from inside a row") << qint64(700) << 60 << 1 << 3 << 6 << 21.0;  // to 1880
  QTest::newRow("from 0") << qint64(0) << 30 << 0 << 2 << 0 << 2.0;                // to 580
  QTest::newRow("ending on a row's start") << qint64(1500) << 7 << 2 << 1 << 0 << 2.0;  // to 1620
  QTest::newRow("past the last row") << qint64(3620) << 100 << 4 << 2 << 0 << 2.0;      // to 5600
  QTest::newRow("after the last row") << qint64(5000) << 20 << 6 << 0 << 0 << 2.0;
}

void TestPassMerge::merged() {
  QFETCH(qint64, startMs);
  QFETCH(int, samples);
  QFETCH(int, first);
  QFETCH(int, count);
  QFETCH(int, settle);
  QFETCH(double, bound);
  const std::vector<MotionRecord> rows = Existing();
  const SampledPath pass = Pass(startMs, samples);
  const PassMerge m = MergePass(rows, pass);
  QCOMPARE(m.first, first);
  QCOMPARE(m.count, count);
  QVERIFY(!m.rows.empty());
  QVERIFY2(m.largestError <= bound, qPrintable(QString::number(m.largestError)));

  std::vector<MotionRecord> merged(rows.begin(), rows.begin() + first);
  qint64 at = EndMs(merged);
  for (const MotionRecord& r : m.rows) {
    QVERIFY(r.stepTime >= 120 && r.stepTime <= 5000 && r.stepTime % 20 == 0);
    QCOMPARE(qint64(r.totalTime), at);  // its media time
    at += r.stepTime;
    merged.push_back(r);
  }
  const qint64 passEnd = startMs + qint64(samples - 1) * 20;
  QVERIFY(at >= passEnd);
  if (first + count < int(rows.size())) {
    // The rows after the pass start when they started, unchanged.
    QCOMPARE(at, EndMs(std::vector<MotionRecord>(rows.begin(), rows.begin() + first + count)));
  }
  merged.insert(merged.end(), rows.begin() + first + count, rows.end());
  for (int i = 0; i < first; ++i) QCOMPARE(merged[size_t(i)].positions, rows[size_t(i)].positions);
  for (int i = 1; i <= int(rows.size()) - first - count; ++i) {
    QCOMPARE(merged[merged.size() - size_t(i)].positions, rows[rows.size() - size_t(i)].positions);
    QCOMPARE(merged[merged.size() - size_t(i)].totalTime, 77);
  }

  const int total = int(std::max(EndMs(merged), EndMs(rows)) / 20) + 1;
  for (int ch = 0; ch < 16; ++ch) {
    const std::vector<double> now = Played(merged, ch, total);
    const bool armed = ch == 1 || ch == 4;
    if (!armed) {
      const std::vector<double> was = Played(rows, ch, total);
      for (int i = 0; i < total; ++i)
        QVERIFY2(std::abs(now[size_t(i)] - was[size_t(i)]) <= 2,
                 qPrintable(QStringLiteral("channel %1 at %2 ms: %3, was %4")
                                .arg(ch + 1).arg(i * 20).arg(now[size_t(i)]).arg(was[size_t(i)])));
    } else {
      const std::vector<double>& rec = pass.samples[ch == 1 ? 0 : 1];
      for (int i = 1 + settle; i < samples; ++i) {
        const double got = now[size_t(startMs / 20 + i)];
        QVERIFY2(std::abs(got - rec[size_t(i)]) <= 2,
                 qPrintable(QStringLiteral("channel %1 at %2 ms: %3, recorded %4")
                                .arg(ch + 1).arg(startMs + i * 20).arg(got).arg(rec[size_t(i)])));
      }
    }
  }
}

// The merged pass reaches the file as one step of the history: undone, the
// file holds exactly the rows it held (rowids too); redone, the merged rows.
void TestPassMerge::writtenAsOneStep() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pass.mdb"));
  CreateSequenceDatabase(path);
  CEditHistory history(g_recordset);
  const std::vector<MotionRecord> rows = Existing();
  history.Paste(0, rows);
  const QStringList before = StoredRows(path);

  const PassMerge m = MergePass(rows, Pass(500, 121));
  const RowChange change = history.Replace(m.first, m.count, m.rows);
  QCOMPARE(change.kind, RowChange::Kind::Replaced);
  QCOMPARE(change.index, 1);
  QCOMPARE(change.count, 3);
  QCOMPARE(change.added, int(m.rows.size()));
  QCOMPARE(change.select, int(m.rows.size()));  // the last new row
  const QStringList merged = StoredRows(path);
  QCOMPARE(merged.size(), before.size() - 3 + int(m.rows.size()));
  QList<QList<int>> expected;
  std::vector<MotionRecord> all(rows.begin(), rows.begin() + 1);
  all.insert(all.end(), m.rows.begin(), m.rows.end());
  all.insert(all.end(), rows.begin() + 4, rows.end());
  for (const MotionRecord& r : all) {
    QList<int> line{r.stepTime};
    for (int p : r.positions) line << p;
    expected << line;
  }
  QCOMPARE(PoseRows(path), expected);
  QList<int> totals;
  for (const MotionRecord& r : all) totals << r.totalTime;
  QCOMPARE(ColumnValues(path, QStringLiteral("总时间")), totals);

  QCOMPARE(history.Undo().kind, RowChange::Kind::Replaced);
  QCOMPARE(StoredRows(path), before);
  history.Redo();
  QCOMPARE(StoredRows(path), merged);
  CloseSequenceDatabase();
}

QTEST_GUILESS_MAIN(TestPassMerge)
#include "tst_pass_merge.moc"
