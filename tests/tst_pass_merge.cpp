// A recorded pass merged into existing rows, played on the board model: the
// armed channels follow the pass, every other channel keeps the path it had
// (within the tolerance), the rows outside the pass stay as they were, and
// each new row's "总时间" is the moment it is sent.
#include "sequence/BoardPath.h"
#include "sequence/EditHistory.h"
#include "sequence/PassMerge.h"
#include "sound/MouthPass.h"
#include "support/SequenceFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <map>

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
  void keepsThePosesItPassesOver_data();
  void keepsThePosesItPassesOver();
  void mouthKeepsThePoses();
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

namespace {
// A dance on the beat of 120 BPM: 30 rows of 500 ms, a pose change on some
// of the channels in every row (channel 5 never set), rows 10 and 20 every
// channel at the centre.
std::vector<MotionRecord> OnTheBeat() {
  std::vector<MotionRecord> rows;
  for (int i = 0; i < 30; ++i) {
    MotionRecord r;
    r.stepTime = 500;
    r.totalTime = 77;
    if (rows.empty()) r.positions.fill(125);
    else r.positions = rows.back().positions;
    if (i == 9 || i == 19) {
      r.positions.fill(125);
    } else {
      for (int ch = 0; ch < 16; ++ch)
        if (ch != 4 && (i + ch) % 3 == 0) r.positions[size_t(ch)] = 40 + (i * 37 + ch * 53) % 170;
    }
    rows.push_back(r);
  }
  return rows;
}

// Channel 5 (index 4) swung by hand, up and down at 40 steps a second,
// turning every 730 ms: off the beat, so the turns need breakpoints of their
// own inside the rows.
SampledPath HandOnChannel5(qint64 startMs, int count) {
  SampledPath p;
  p.startMs = startMs;
  p.channels = {4};
  p.samples.resize(1);
  for (int i = 0; i < count; ++i) {
    const double t = std::fmod(i * 20 / 1460.0, 1.0);  // within one swing up and back
    p.samples[0].push_back(125 + 29.2 * (t < 0.5 ? 2 * t : 2 - 2 * t));
  }
  return p;
}
}  // namespace

// A pass over rows on the beat, merged and written to the file: read back
// from the file, every boundary of the rows the pass met is still a boundary
// (so every beat boundary is where it was, and the rows after the pass start
// when they did), and at each of them every channel but the armed one stands
// exactly at the pose it had; between them a channel the old row held still
// keeps its value in every new row. New boundaries serve the armed channel,
// which stands where the hand was at each of them.
void TestPassMerge::keepsThePosesItPassesOver_data() {
  QTest::addColumn<qint64>("startMs");
  QTest::addColumn<int>("samples");
  QTest::newRow("over all 30 rows") << qint64(0) << 751;           // 0 .. 15000
  QTest::newRow("from inside a row to inside a row") << qint64(1240) << 300;  // .. 7220
  QTest::newRow("past the last row") << qint64(12000) << 250;      // .. 16960
}

namespace {
// The merge written through the history and read back from the file: every
// boundary of `rows` that lies in the window the pass replaced is still one,
// every channel but `armed` stands at it exactly at its old pose, and inside
// an old row a channel that row held still keeps its value. Empty when so.
QString PosesKept(const std::vector<MotionRecord>& rows, const PassMerge& m, int armed, QList<QList<int>>* out = nullptr) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("beats.mdb"));
  CreateSequenceDatabase(path);
  CEditHistory history(g_recordset);
  history.Paste(0, rows);
  history.Replace(m.first, m.count, m.rows);
  const QList<QList<int>> stored = PoseRows(path);  // 时间, 通道1..16
  CloseSequenceDatabase();
  if (out) *out = stored;

  std::map<qint64, int> endingAt;  // the stored row ending at each moment
  qint64 t = 0;
  for (int i = 0; i < stored.size(); ++i) endingAt[t += stored[i][0]] = i;
  qint64 oldEnd = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const qint64 oldStart = oldEnd;
    oldEnd += rows[k].stepTime;
    const auto at = endingAt.find(oldEnd);
    if (at == endingAt.end()) return QStringLiteral("no row ends at %1 ms any more").arg(oldEnd);
    for (int ch = 0; ch < 16; ++ch) {
      if (ch == armed) continue;
      if (stored[at->second][ch + 1] != rows[k].positions[size_t(ch)])
        return QStringLiteral("channel %1 at %2 ms: %3, was %4")
            .arg(ch + 1).arg(oldEnd).arg(stored[at->second][ch + 1]).arg(rows[k].positions[size_t(ch)]);
    }
    if (k == 0) continue;
    for (auto it = endingAt.upper_bound(oldStart); it != at; ++it)
      for (int ch = 0; ch < 16; ++ch)
        if (ch != armed && rows[k - 1].positions[size_t(ch)] == rows[k].positions[size_t(ch)] &&
            stored[it->second][ch + 1] != rows[k].positions[size_t(ch)])
          return QStringLiteral("channel %1, held still in row %2, at %3 inside it").arg(ch + 1).arg(k + 1).arg(stored[it->second][ch + 1]);
  }
  for (const QList<int>& r : stored)
    if (r[0] < 120 || r[0] > 5000 || r[0] % 20 != 0) return QStringLiteral("a row of %1 ms").arg(r[0]);
  return {};
}
}  // namespace

void TestPassMerge::keepsThePosesItPassesOver() {
  QFETCH(qint64, startMs);
  QFETCH(int, samples);
  const std::vector<MotionRecord> rows = OnTheBeat();
  for (const MotionRecord& r : rows) QCOMPARE(r.stepTime, 500);  // on the beat of 120 BPM
  const SampledPath pass = HandOnChannel5(startMs, samples);
  const PassMerge m = MergePass(rows, pass);
  QList<QList<int>> stored;
  const QString why = PosesKept(rows, m, 4, &stored);
  QVERIFY2(why.isEmpty(), qPrintable(why));
  QVERIFY(stored.size() > int(rows.size()));  // the hand needed rows of its own
  // The armed channel at each row's end is where the hand was then (its
  // last place after the pass's end, to the end of the row holding it).
  const qint64 passEnd = startMs + 20 * (samples - 1);
  const qint64 windowEnd = std::max<qint64>((passEnd + 499) / 500 * 500, passEnd);
  qint64 end = 0;
  for (const QList<int>& r : stored) {
    end += r[0];
    const qint64 i = std::clamp<qint64>((end - startMs) / 20, 0, samples - 1);
    if (end > startMs && end <= windowEnd)
      QVERIFY2(std::abs(r[5] - pass.samples[0][size_t(i)]) <= 1, qPrintable(QString::number(end)));
  }
  // A fast move of another channel in a row where the hand needs a
  // breakpoint costs a few steps inside the row; the error says how many.
  QVERIFY2(m.largestError <= 6, qPrintable(QString::number(m.largestError)));
}

// The sound's mouth goes through the same merge: a jaw on channel 5 opening
// and shutting off the beat over the rows keeps every other channel's poses
// on the beat, and the proposal the timeline draws is the path it writes.
void TestPassMerge::mouthKeepsThePoses() {
  VoiceMouth::Curve curve;
  curve.startMs = 130;
  for (int i = 0; i < 400; ++i) curve.positions.push_back((i / 17) % 2 ? 210 : 125);
  const MouthPass mouth = PassOf(curve, 4);
  const std::vector<MotionRecord> rows = OnTheBeat();
  const PassMerge m = MergePass(rows, PathOf(mouth));
  QVERIFY(m.count > 10);
  const QString why = PosesKept(rows, m, 4);
  QVERIFY2(why.isEmpty(), qPrintable(why));
  std::vector<MotionRecord> merged(rows.begin(), rows.begin() + m.first);
  merged.insert(merged.end(), m.rows.begin(), m.rows.end());
  merged.insert(merged.end(), rows.begin() + m.first + m.count, rows.end());
  std::vector<BoardPath::Row> played;
  for (const MotionRecord& r : merged) played.push_back({r.stepTime, r.positions});
  Pose start;
  start.fill(125);
  auto moves = [](const std::vector<PathSegment>& path) {
    QList<QList<qint64>> out;
    for (const PathSegment& g : path) out << QList<qint64>{g.startMs, g.endMs, g.target};
    return out;
  };
  QCOMPARE(moves(ProposedPath(rows, mouth)), moves(ChannelPath(start, played, 4)));
}

QTEST_GUILESS_MAIN(TestPassMerge)
#include "tst_pass_merge.moc"
