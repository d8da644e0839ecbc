// The board's path while rows play, and the reducer of sampled motion to rows,
// on a table of curves: every row within 120..5000 ms on the 20 ms grid, the
// rows end to end over the pass, and the largest error (measured here by
// playing the rows on the board model) within the tolerance.
#include "sequence/BoardPath.h"
#include "sequence/MotionReducer.h"

#include <QtTest>

#include <cmath>
#include <functional>

namespace {
using Curve = std::function<int(int)>;  // position at sample i

SampledPath Path(const std::vector<Curve>& curves, int count, int before = 125) {
  SampledPath p;
  p.startMs = 4000;
  p.before.fill(before);
  for (size_t k = 0; k < curves.size(); ++k) {
    p.channels.push_back(int(k) * 5);  // channels 1, 6, 11
    std::vector<double> s;
    for (int i = 0; i < count; ++i) s.push_back(curves[k](i));
    p.samples.push_back(s);
  }
  return p;
}

// The largest distance between the samples and the board playing `rows`.
double MeasuredError(const SampledPath& p, const std::vector<ReducedRow>& rows) {
  std::vector<BoardPath::Row> played;
  for (const ReducedRow& r : rows) played.push_back({r.stepTime, r.pose});
  double worst = 0;
  for (size_t k = 0; k < p.channels.size(); ++k) {
    const std::vector<double> at = BoardPath::Trace(p.before, played, p.channels[k], p.Count());
    for (int i = 1; i < p.Count(); ++i) worst = std::max(worst, std::abs(at[size_t(i)] - p.samples[k][size_t(i)]));
  }
  return worst;
}

const double kPi = 3.14159265358979;
// 1 Hz sines of +-8 steps (at most 50 per second) and +-50 (up to 314 per second).
int SmallSine(int i) { return int(std::lround(125 + 8 * std::sin(2 * kPi * i * 0.02))); }
int Sine(int i) { return int(std::lround(125 + 50 * std::sin(2 * kPi * i * 0.02))); }
int Noise(int i) { return 125 + int(((unsigned(i) * 2654435761u) >> 7) % 3u) - 1; }  // -1, 0 or +1
}  // namespace

Q_DECLARE_METATYPE(std::vector<Curve>)

class TestMotionReducer : public QObject {
  Q_OBJECT
 private slots:
  void boardPath_data();
  void boardPath();
  void curves_data();
  void curves();
  void shorterThanOneRow();
};

void TestMotionReducer::boardPath_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("target");
  QTest::addColumn<int>("stepTime");
  QTest::addColumn<int>("atMs");
  QTest::addColumn<double>("position");
  // 90 in 1000 ms: rate 90, class 7 (51..100), the board moves at 101 per second.
  QTest::newRow("class 7 on its way") << 100 << 190 << 1000 << 500 << 150.5;
  QTest::newRow("class 7 arrived early") << 100 << 190 << 1000 << 900 << 190.0;
  // 49 in 140 ms: rate 349 (not 350), class 12, at 350 per second: arrives at 140 ms.
  QTest::newRow("class 12 at its bound") << 100 << 51 << 140 << 100 << 65.0;
  QTest::newRow("class 12 arrives in time") << 100 << 51 << 140 << 140 << 51.0;
  // 4 in 5000 ms: rate 0, class 1, 9 per second.
  QTest::newRow("class 1 slow") << 10 << 14 << 5000 << 200 << 11.8;
  // 100 in 120 ms: rate 833, no code: at the target at once.
  QTest::newRow("above 400 at once") << 125 << 25 << 120 << 20 << 25.0;
  QTest::newRow("not yet sent") << 125 << 25 << 120 << 0 << 125.0;
}

void TestMotionReducer::boardPath() {
  QFETCH(int, from);
  QFETCH(int, target);
  QFETCH(int, stepTime);
  QFETCH(int, atMs);
  QFETCH(double, position);
  const int rateClass = BoardPath::MoveClass(from, target, stepTime);
  QCOMPARE(BoardPath::PositionAt(from, target, rateClass, atMs), position);
  // The same row played through Trace from a board standing at `from`.
  Pose before;
  before.fill(from);
  Pose pose = before;
  pose[3] = target;
  const std::vector<double> at = BoardPath::Trace(before, {{stepTime, pose}}, 3, atMs / 20 + 1);
  QCOMPARE(at.back(), position);
}

void TestMotionReducer::curves_data() {
  QTest::addColumn<std::vector<Curve>>("curves");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("tolerance");
  QTest::addColumn<int>("minRows");
  QTest::addColumn<int>("maxRows");
  QTest::addColumn<double>("bound");  // the largest error allowed
  const int tenS = 501;  // 10 s of samples
  // Standing still needs only the longest rows.
  QTest::newRow("constant") << std::vector<Curve>{[](int) { return 125; }} << tenS << 2 << 2 << 2 << 2.0;
  // 150 steps over 10 s, 15 per second: class 4 moves at 18, so rows must be
  // short enough that arriving early stays within 2 steps.
  QTest::newRow("ramp") << std::vector<Curve>{[](int i) { return 50 + i * 150 / 500; }} << tenS << 2 << 3 << 40 << 2.0;
  // A jump at 2 s: the row before it ends just before the jump, the row
  // after it is too fast for a rate code and lands at once.
  QTest::newRow("step") << std::vector<Curve>{[](int i) { return i < 100 ? 125 : 180; }} << tenS << 2 << 3 << 4 << 2.0;
  QTest::newRow("sine 1 Hz") << std::vector<Curve>{SmallSine} << 301 << 2 << 6 << 50 << 2.0;
  // Above about 55 per second a class's speed runs ahead of the travel it
  // stands for by up to 50 per second (class 13: 351 travelled at 401), 5.3
  // steps within the shortest row: no cut does better, and the reducer says so.
  QTest::newRow("fast sine, tolerance 2") << std::vector<Curve>{Sine} << 301 << 2 << 10 << 50 << 5.3;
  QTest::newRow("fast sine, tolerance 6") << std::vector<Curve>{Sine} << 301 << 6 << 6 << 40 << 6.0;
  // Noise of one step either way fits within 2 without a single turn.
  QTest::newRow("noise") << std::vector<Curve>{Noise} << tenS << 2 << 2 << 2 << 2.0;
  QTest::newRow("three channels") << std::vector<Curve>{[](int i) { return 50 + i * 150 / 500; }, SmallSine,
                                                        [](int i) { return i < 100 ? 125 : 180; }}
                                  << tenS << 2 << 12 << 83 << 2.0;
}

void TestMotionReducer::curves() {
  QFETCH(std::vector<Curve>, curves);
  QFETCH(int, count);
  QFETCH(int, tolerance);
  QFETCH(int, minRows);
  QFETCH(int, maxRows);
  QFETCH(double, bound);
  const SampledPath p = Path(curves, count);
  ReduceLimits limits;
  limits.tolerance = tolerance;
  const Reduction r = ReduceMotion(p, limits);

  QVERIFY2(int(r.rows.size()) >= minRows && int(r.rows.size()) <= maxRows,
           qPrintable(QStringLiteral("%1 rows").arg(r.rows.size())));
  qint64 at = p.startMs;
  for (const ReducedRow& row : r.rows) {
    QVERIFY(row.stepTime >= 120 && row.stepTime <= 5000);
    QCOMPARE(row.stepTime % 20, 0);
    QCOMPARE(row.startMs, at);
    at += row.stepTime;
    for (int ch = 0; ch < 16; ++ch)  // channels not sampled hold where they were
      if (std::find(p.channels.begin(), p.channels.end(), ch) == p.channels.end()) QCOMPARE(row.pose[ch], 125);
  }
  QCOMPARE(at, p.startMs + qint64(count - 1) * 20);  // the rows cover the pass to its last sample
  const double measured = MeasuredError(p, r.rows);
  QVERIFY2(measured <= bound, qPrintable(QString::number(measured)));
  QCOMPARE(r.largestError, measured);
}

void TestMotionReducer::shorterThanOneRow() {
  // 60 ms of samples: one row of the shortest time to the last sample.
  const SampledPath p = Path({[](int i) { return 125 + i; }}, 4);
  const Reduction r = ReduceMotion(p);
  QCOMPARE(r.rows.size(), size_t(1));
  QCOMPARE(r.rows[0].stepTime, 120);
  QCOMPARE(r.rows[0].pose[0], 128);
  QVERIFY(ReduceMotion(Path({[](int) { return 1; }}, 1)).rows.empty());
}

QTEST_GUILESS_MAIN(TestMotionReducer)
#include "tst_motion_reducer.moc"
