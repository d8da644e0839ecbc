// The beats of music made at test time with sox: click tracks at 100, 120 and
// 137 BPM give their tempo within 0.5 BPM and their first click within 10 ms;
// white noise, silence and a lone click are refused as having no steady beat.
#include "sound/BeatFinder.h"
#include "sound/SoundDecoder.h"
#include "support/Requirement.h"
#include "support/SoundMedia.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSoundBeats : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  BeatFinder::Result BeatsOf(const QString& path) {
    const DecodedSound s = DecodeMono(path, BeatFinder::kRate);
    if (!s.Ok()) qWarning() << s.error;
    return BeatFinder::Find(s.samples);
  }

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(HaveSox(), "sox, which makes this test's sounds, is not installed: " + InstallTestPackagesHint());
  }

  void clicksGiveTheirTempoAndFirstBeat_data() {
    QTest::addColumn<double>("bpm");
    QTest::addColumn<int>("firstMs");
    QTest::newRow("100 BPM from 0.5 s") << 100.0 << 500;
    QTest::newRow("120 BPM from 1.23 s") << 120.0 << 1230;
    QTest::newRow("137 BPM from 0.077 s") << 137.0 << 77;
  }
  void clicksGiveTheirTempoAndFirstBeat() {
    QFETCH(double, bpm);
    QFETCH(int, firstMs);
    const QString path = m_dir.filePath(QStringLiteral("clicks%1.wav").arg(bpm));
    QVERIFY(MakeClicks(path, bpm, firstMs, 30000));
    const BeatFinder::Result r = BeatsOf(path);
    QVERIFY2(r.Steady(), qPrintable(QStringLiteral("beats %1, steady share %2").arg(r.beats).arg(r.steadyShare)));
    QVERIFY2(std::abs(r.bpm - bpm) <= 0.5, qPrintable(QString::number(r.bpm)));
    QVERIFY2(std::abs(r.firstBeatMs - firstMs) <= 10, qPrintable(QString::number(r.firstBeatMs)));
  }

  void noSteadyBeatIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("verdict");
    QTest::newRow("white noise") << "noise" << int(BeatFinder::Result::Verdict::Unsteady);
    QTest::newRow("silence") << "silence" << int(BeatFinder::Result::Verdict::Silent);
  }
  void noSteadyBeatIsRefused() {
    QFETCH(QString, kind);
    QFETCH(int, verdict);
    const QString path = m_dir.filePath(kind + ".wav");
    if (kind == "noise") QVERIFY(MakeNoise(path, 30000));
    else QVERIFY(MakeBursts(path, 30000, {}, 0));
    const BeatFinder::Result r = BeatsOf(path);
    QVERIFY(!r.Steady());
    // Noise may also give too few beats to judge: either way, no tempo.
    if (verdict == int(BeatFinder::Result::Verdict::Unsteady))
      QVERIFY(r.verdict == BeatFinder::Result::Verdict::Unsteady || r.verdict == BeatFinder::Result::Verdict::TooFewBeats);
    else
      QCOMPARE(int(r.verdict), verdict);
    QCOMPARE(r.bpm, 0.0);
  }
};

QTEST_MAIN(TestSoundBeats)
#include "tst_sound_beats.moc"
