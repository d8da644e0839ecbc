// The playback engine following an outside clock, to a real pseudo-terminal:
// each line's end byte reaches the board when the clock says (a master 0.1 %
// fast or slow), a seek goes on from the line at the clock's place when the
// clock reaches it, a clock past the last line sends nothing more, and without
// a clock the schedule is the engine's own.
#include "link/BoardWriter.h"
#include "sequence/PlayClock.h"
#include "sequence/PlaySchedule.h"
#include "sequence/PlaybackEngine.h"
#include "support/EngineBoard.h"

#include <QtTest>
#include <atomic>
#include <cmath>

namespace {

constexpr qint64 kMs = 1000000;

// A master at `rate` whose place 0 is at `zeroNs` (steady clock): every line
// due exactly when the master reaches it. With `seekAt`, the line at that
// place seeks, once: from then on the master is `jumpNs` further on.
class CTestClock : public CPlayClock {
 public:
  CTestClock(double rate, qint64 zeroNs) : m_rate(rate), m_zeroNs(zeroNs) {}
  Turn Follow(const Row& row) override {
    ++asked;
    if (seekAt >= 0 && row.placeNs >= seekAt && !m_sought.exchange(true)) return {row.dueNs, true};
    return {m_sought ? TimeOf(row.placeNs) : m_zeroNs + qint64(std::llround(double(row.placeNs) / m_rate)), false};
  }
  qint64 PlaceAt(qint64 atNs) override { return qint64(std::llround(double(atNs - m_zeroNs) * m_rate)) + jumpNs; }
  qint64 TimeOf(qint64 placeNs) override {
    return m_zeroNs + qint64(std::llround(double(placeNs - jumpNs) / m_rate));
  }
  std::atomic<int> asked{0};
  qint64 seekAt = -1;  // the place from which the clock seeks, once
  qint64 jumpNs = 0;  // how far the clock's place is beyond its time

 private:
  double m_rate;
  qint64 m_zeroNs;
  std::atomic<bool> m_sought{false};
};

// `n` rows of `stepMs`, row i moving channel 1 to 10 + i.
std::vector<PlayRow> NumberedRows(int n, int stepMs) {
  std::vector<PlayRow> rows;
  rows.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    rows[size_t(i)].stepTimeMs = stepMs;
    rows[size_t(i)].pose.fill(125);
    rows[size_t(i)].pose[0] = 10 + i;
  }
  return rows;
}

// The line of each message on the board: its channel 1 position less 10.
QList<int> LinesSent(const QByteArray& bytes) {
  QList<int> lines;
  for (int end = int(bytes.indexOf(char(255))); end > 0; end = int(bytes.indexOf(char(255), end + 1)))
    lines << quint8(bytes[end - 1]) - 10;
  return lines;
}

}  // namespace

class TestPlaybackClock : public QObject {
  Q_OBJECT
 private slots:
  void endBytesWhenTheClockSays_data();
  void endBytesWhenTheClockSays();
  void aSeekGoesOnFromTheClocksPlace();
  void aClockPastTheLastLineSendsNothing();
  void placesOfLines();
};

void TestPlaybackClock::endBytesWhenTheClockSays_data() {
  QTest::addColumn<double>("rate");
  QTest::newRow("0.1 % fast") << 1.001;
  QTest::newRow("0.1 % slow") << 0.999;
}

// 150 rows of 40 ms: each end byte within 5 ms of the master's time for its
// line, read on the board's side, half of them within 1 ms; the engine's own
// spacing would drift 6 ms by the end.
void TestPlaybackClock::endBytesWhenTheClockSays() {
  QFETCH(double, rate);
  CEngineBoard b(CBoardTap::Reader::RealTime);
  const int n = 150;
  b.engine.SetRows(NumberedRows(n, 40));
  const qint64 zero = CBoardTap::SteadyNs() + 30 * kMs;
  CTestClock clock(rate, zero);
  b.engine.SetClock(&clock);
  PlaybackOptions o;
  o.once = true;
  QVERIFY(b.engine.Start(0, o));
  QVERIFY(b.tap.WaitForMessages(n, 15000));
  QTRY_VERIFY(!b.engine.IsPlaying());
  const QList<qint64> ends = b.tap.EndsNs();  // on the engine's clock
  QCOMPARE(LinesSent(b.tap.Bytes()).size(), n);
  std::vector<qint64> off;
  for (int i = 0; i < n; ++i) off.push_back(std::llabs(ends[i] - (clock.TimeOf(i * 40 * kMs) - b.engine.StartNs())));
  std::sort(off.begin(), off.end());
  QVERIFY2(off.back() < 5 * kMs, qPrintable(QString::number(off.back())));
  QVERIFY2(off[off.size() / 2] < 1 * kMs, qPrintable(QString::number(off[off.size() / 2])));
  QCOMPARE(clock.asked.load(), n);
}

// At line 20 the clock seeks; its place is 1 s (25 lines) beyond its time:
// line 20 is never sent, the line after the place is, when the clock reaches it.
void TestPlaybackClock::aSeekGoesOnFromTheClocksPlace() {
  CEngineBoard b(CBoardTap::Reader::RealTime);
  b.engine.SetRows(NumberedRows(80, 40));
  const qint64 zero = CBoardTap::SteadyNs() + 30 * kMs;
  CTestClock clock(1.0, zero);
  clock.seekAt = 20 * 40 * kMs;
  clock.jumpNs = 1000 * kMs;
  b.engine.SetClock(&clock);
  QVERIFY(b.engine.Start(0, PlaybackOptions{}));
  QVERIFY(b.tap.WaitForMessages(30, 5000));
  b.engine.Stop();
  const QList<int> lines = LinesSent(b.tap.Bytes());
  QVERIFY(lines.size() >= 30);
  for (int i = 0; i < 20; ++i) QCOMPARE(lines[i], i);
  QVERIFY2(lines[20] >= 44 && lines[20] <= 47, qPrintable(QString::number(lines[20])));
  QCOMPARE(lines[21], lines[20] + 1);
  const qint64 due = clock.TimeOf(qint64(lines[21]) * 40 * kMs) - b.engine.StartNs();
  QVERIFY(std::llabs(b.tap.EndsNs()[21] - due) < 2 * kMs);
}

void TestPlaybackClock::aClockPastTheLastLineSendsNothing() {
  CEngineBoard b;
  b.engine.SetRows(NumberedRows(10, 40));
  CTestClock clock(1.0, CBoardTap::SteadyNs() + 30 * kMs);
  clock.seekAt = 3 * 40 * kMs;
  clock.jumpNs = 60000 * kMs;
  b.engine.SetClock(&clock);
  QVERIFY(b.engine.Start(0, PlaybackOptions{}));
  QVERIFY(b.tap.WaitForMessages(3, 3000));
  QTest::qWait(400);
  QCOMPARE(LinesSent(b.tap.Bytes()), (QList<int>{0, 1, 2}));
  QCOMPARE(b.engine.NextLine(), -1);
  b.engine.Stop();
}

void TestPlaybackClock::placesOfLines() {
  CEngineBoard b;
  std::vector<PlayRow> rows = NumberedRows(4, 40);
  rows[1].stepTimeMs = 10;  // one 20 ms unit
  rows[2].stepTimeMs = 130;  // six
  b.engine.SetRows(rows);
  QCOMPARE(b.engine.PlaceOfLine(0), 0);
  QCOMPARE(b.engine.PlaceOfLine(2), 60 * kMs);
  QCOMPARE(b.engine.PlaceOfLine(4), 220 * kMs);
  QCOMPARE(b.engine.LineAtPlace(0), 0);
  QCOMPARE(b.engine.LineAtPlace(41 * kMs), 2);
  QCOMPARE(b.engine.LineAtPlace(60 * kMs), 2);
  QCOMPARE(b.engine.LineAtPlace(181 * kMs), 4);
}

QTEST_GUILESS_MAIN(TestPlaybackClock)
#include "tst_playback_clock.moc"
