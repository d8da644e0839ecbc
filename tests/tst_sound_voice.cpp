// The mouth of a voice, from real sound files made at test time: tone bursts
// at known moments (the mouth opens before each by the lead and the travel
// time, starts closing the hold after it, and is shut again before the next),
// noise at -50 dBFS (the mouth stays shut), and a voice made with espeak-ng
// (the same curve on every run).
#include "sequence/MoveMarks.h"
#include "sound/MouthPass.h"
#include "sound/SoundDecoder.h"
#include "sound/VoiceMouth.h"
#include "support/Requirement.h"
#include "support/SoundMedia.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace VoiceMouth;

namespace {
// Media time of curve frame i.
int TimeOf(const Curve& c, size_t i) { return c.startMs + int(i) * kFrameMs; }

Curve CurveOfFile(const QString& path, const Options& o) {
  const DecodedSound s = DecodeMono(path, kSampleRate);
  if (!s.Ok()) qWarning() << s.error;
  return Analyse(s.samples, s.rate, 0, o);
}
}  // namespace

class TestSoundVoice : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(HaveSox(), "sox, which makes this test's sounds, is not installed: " + InstallTestPackagesHint());
  }

  void travelTimeAtTheBoardsFastestCodedRate_data() {
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("travel");
    QTest::newRow("125 positions: 313 ms at 400/s, in 20 ms units") << 125 << 250 << 320;
    QTest::newRow("small moves still take a row") << 100 << 110 << 120;
    QTest::newRow("closing upward is the same travel") << 200 << 100 << 260;
  }
  void travelTimeAtTheBoardsFastestCodedRate() {
    QFETCH(int, closed);
    QFETCH(int, open);
    QFETCH(int, travel);
    QCOMPARE(TravelTimeMs(closed, open), travel);
  }

  void mouthLeadsEachBurstAndHoldsAfterIt_data() {
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("leadMs");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("noiseDb");
    QTest::newRow("defaults, no noise") << 125 << 250 << 0 << 120 << 0;
    QTest::newRow("lead 100 ms, hold 200 ms, noise at -50 dBFS") << 125 << 250 << 100 << 200 << -50;
    QTest::newRow("a short jaw opening downward") << 150 << 100 << 40 << 60 << -50;
  }
  void mouthLeadsEachBurstAndHoldsAfterIt() {
    QFETCH(int, closed);
    QFETCH(int, open);
    QFETCH(int, leadMs);
    QFETCH(int, holdMs);
    QFETCH(int, noiseDb);
    const std::vector<Burst> bursts = {{1000, 1400}, {2200, 2500}, {3400, 4000}};
    const QString path = m_dir.filePath(QStringLiteral("bursts%1.wav").arg(QTest::currentDataTag()).remove(' '));
    QVERIFY(MakeBursts(path, 5000, bursts, noiseDb));
    Options o;
    o.closed = closed;
    o.open = open;
    o.leadMs = leadMs;
    o.holdMs = holdMs;
    const Curve c = CurveOfFile(path, o);
    QVERIFY(c.positions.size() >= 245);
    const int ahead = TravelTimeMs(closed, open) + leadMs;
    QCOMPARE(c.startMs, -ahead);
    size_t i = 0;
    for (const Burst& b : bursts) {
      // Shut until the burst less the lead and travel.
      while (i < c.positions.size() && c.positions[i] == closed) ++i;
      QVERIFY(i < c.positions.size());
      QVERIFY2(std::abs(TimeOf(c, i) - (b.startMs - ahead)) <= kFrameMs,
               qPrintable(QStringLiteral("opens at %1 for a burst at %2").arg(TimeOf(c, i)).arg(b.startMs)));
      // Fully open by the lead before the burst: it opened over the travel time.
      const size_t mid = size_t((b.startMs - leadMs + kFrameMs - c.startMs) / kFrameMs);
      QCOMPARE(c.positions[mid], open);
      // Starts closing the hold after the burst's end, less the lead and travel.
      size_t k = mid;
      while (k + 1 < c.positions.size() && c.positions[k + 1] == open) ++k;
      QVERIFY2(std::abs(TimeOf(c, k + 1) - (b.endMs + holdMs - ahead)) <= kFrameMs,
               qPrintable(QStringLiteral("closes at %1 for a burst ending %2").arg(TimeOf(c, k + 1)).arg(b.endMs)));
      i = k + 1;
      while (i < c.positions.size() && c.positions[i] != closed) ++i;
      QVERIFY2(i < c.positions.size(), "shut again after the burst");
    }
    for (; i < c.positions.size(); ++i) QCOMPARE(c.positions[i], closed);
  }

  void shutOnNoiseAtMinus50dBFS() {
    const QString path = m_dir.filePath(QStringLiteral("noise.wav"));
    QVERIFY(MakeBursts(path, 3000, {}, -50));
    const Curve c = CurveOfFile(path, Options());
    QVERIFY(c.positions.size() >= 145);
    for (int p : c.positions) QCOMPARE(p, Options().closed);
  }

  void aVoiceGivesTheSameCurveEveryRun() {
    PELMORA_REQUIRE(HaveEspeak(), "espeak-ng, which makes this test's voice, is not installed: " + InstallTestPackagesHint());
    const QString text = QStringLiteral("Good evening. Welcome to the haunted mansion. Mind the step.");
    const QString a = m_dir.filePath(QStringLiteral("voiceA.wav")), b = m_dir.filePath(QStringLiteral("voiceB.wav"));
    QVERIFY(MakeVoice(a, text));
    QVERIFY(MakeVoice(b, text));
    const Curve first = CurveOfFile(a, Options());
    QCOMPARE(CurveOfFile(a, Options()), first);
    QCOMPARE(CurveOfFile(b, Options()), first);
    // It speaks: the mouth opens, and it is shut before and after the voice.
    const auto opened = std::count_if(first.positions.begin(), first.positions.end(), [](int p) { return p > 200; });
    QVERIFY2(opened >= 10, qPrintable(QString::number(opened)));
    QCOMPARE(first.positions.front(), Options().closed);
    QCOMPARE(first.positions.back(), Options().closed);
    // The two pauses between the three sentences close it.
    int closings = 0;
    for (size_t i = 1; i < first.positions.size(); ++i)
      closings += first.positions[i] == Options().closed && first.positions[i - 1] != Options().closed ? 1 : 0;
    QVERIFY2(closings >= 2, qPrintable(QString::number(closings)));

    // Its rows: within 120..5000 ms, and no move the board cannot make at the
    // default settings (the attack and release are within the board's rate).
    const Reduction rows = ReduceMotion(PathOf(PassOf(first, 0)));
    QVERIFY(rows.rows.size() >= 6);
    QCOMPARE(ReduceMotion(PathOf(PassOf(CurveOfFile(b, Options()), 0))).rows.size(), rows.rows.size());
    Pose previous = PathOf(PassOf(first, 0)).before;
    for (const ReducedRow& r : rows.rows) {
      QVERIFY2(r.stepTime >= 120 && r.stepTime <= 5000, qPrintable(QString::number(r.stepTime)));
      QCOMPARE(MarksOf(&previous, r.stepTime, r.pose).tooFast, quint16(0));
      previous = r.pose;
    }
  }
};

QTEST_MAIN(TestSoundVoice)
#include "tst_sound_voice.moc"
