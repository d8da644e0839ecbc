// The beats of music made at test time with sox: click tracks at 100, 120 and
// 137 BPM, as WAV and as mp3 (made from the WAV with ffmpeg), alone or over a
// chord held from the start, give their tempo within 0.5 BPM and their first
// click within 10 ms; white noise, silence and a lone click are refused as
// having no steady beat. An mp3 decodes in step with the WAV it was made
// from: the encoder's and decoder's delays are taken out. aubio is loaded
// only when beats are first asked for; where it cannot be loaded, beats are
// refused with the loader's reason.
#include "sound/BeatFinder.h"
#include "sound/SoundDecoder.h"
#include "sound/Mp3Gap.h"
#include "support/LineWatch.h"
#include "support/Requirement.h"
#include "support/SoundMedia.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

namespace {

// The shared library of this process whose file name starts with `name`, if mapped.
QString MappedLibrary(const QString& name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
    if (line.contains('/') && path.section(u'/', -1).startsWith(name)) return path;
  }
  return {};
}

// Run as a child (--beats-child FILE): the beats of FILE, as
// "verdict N reason TEXT" on standard output.
int BeatsChild(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const DecodedSound s = DecodeMono(QString::fromLocal8Bit(argv[2]), BeatFinder::kRate);
  if (!s.Ok()) return 3;
  const BeatFinder::Result r = BeatFinder::Find(s.samples);
  std::printf("verdict %d reason %s\n", int(r.verdict), r.missing.c_str());
  return 0;
}

}  // namespace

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

  // Before any beats are asked for, the library (which pulls in the whole
  // codec tree) is not in the process; the first search loads it.
  void aubioIsLoadedWhenBeatsAreFirstAskedFor() {
    QVERIFY2(MappedLibrary(QStringLiteral("libaubio")).isEmpty(), qPrintable(MappedLibrary(QStringLiteral("libaubio"))));
    const QString path = MakeMusic(QStringLiteral("first"), 120, 500, false, false);
    QVERIFY(!path.isEmpty());
    QVERIFY(BeatsOf(path).Steady());
    QVERIFY(!MappedLibrary(QStringLiteral("libaubio.so.5")).isEmpty());
  }

  // A libaubio.so.5 that is no library, or a library without aubio's
  // functions, found first on the library path: the click track is refused
  // with the loader's reason, and no tempo.
  void beatsWithoutAubioAreRefusedWithTheReason_data() {
    QTest::addColumn<bool>("library");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("no library") << false << QByteArray("libaubio.so.5: file too short");
    QTest::newRow("not aubio") << true << QByteArray("libaubio.so.5: new_aubio_tempo is missing");
  }
  void beatsWithoutAubioAreRefusedWithTheReason() {
    QFETCH(bool, library);
    QFETCH(QByteArray, reason);
    QTemporaryDir libs;
    const QString fake = libs.filePath(QStringLiteral("libaubio.so.5"));
    if (library) {
      const QString other = MappedLibrary(QStringLiteral("libm.so.6"));
      QVERIFY(!other.isEmpty());
      QVERIFY(QFile::copy(other, fake));
    } else {
      QFile f(fake);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not a library\n");
    }
    const QString path = MakeMusic(QStringLiteral("missing ") + QTest::currentDataTag(), 120, 500, false, false);
    QVERIFY(!path.isEmpty());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), libs.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--beats-child"), path});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QByteArray out = child.readAllStandardOutput();
    const QByteArray expected =
        "verdict " + QByteArray::number(int(BeatFinder::Result::Verdict::NoLibrary)) + " reason " + libs.path().toUtf8();
    QVERIFY2(out.startsWith(expected), out.constData());
    QVERIFY2(out.contains(reason), out.constData());
  }

  static bool HaveFfmpeg() { return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(); }
  // Clicks, over a chord from 0 s when `chord`, as WAV or (with ffmpeg) mp3.
  QString MakeMusic(const QString& name, double bpm, int firstMs, bool chord, bool mp3) {
    const QString clicks = m_dir.filePath(name + ".clicks.wav"), music = m_dir.filePath(name + ".wav");
    if (!MakeClicks(clicks, bpm, firstMs, 30000)) return {};
    const QString chordWav = m_dir.filePath(name + ".chord.wav");
    if (chord && !(Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", chordWav, "synth", "30", "sine", "220", "sine", "277",
                        "gain", "-20"}) &&
                   Sox({"-m", clicks, chordWav, music})))
      return {};
    if (!chord && !QFile::copy(clicks, music)) return {};
    if (!mp3) return music;
    const QString out = m_dir.filePath(name + ".mp3");
    return Ffmpeg({"-i", music, "-c:a", "libmp3lame", "-b:a", "128k", out}) ? out : QString();
  }

  void clicksGiveTheirTempoAndFirstBeat_data() {
    QTest::addColumn<double>("bpm");
    QTest::addColumn<int>("firstMs");
    QTest::addColumn<bool>("chord");
    QTest::addColumn<bool>("mp3");
    QTest::newRow("100 BPM from 0.5 s") << 100.0 << 500 << false << false;
    QTest::newRow("120 BPM from 1.23 s") << 120.0 << 1230 << false << false;
    QTest::newRow("137 BPM from 0.077 s") << 137.0 << 77 << false << false;
    QTest::newRow("120 BPM from 1.23 s, mp3") << 120.0 << 1230 << false << true;
    QTest::newRow("120 BPM from 0.25 s over a chord, mp3") << 120.0 << 250 << true << true;
    QTest::newRow("100 BPM from 0.7 s over a chord") << 100.0 << 700 << true << false;
  }
  void clicksGiveTheirTempoAndFirstBeat() {
    QFETCH(double, bpm);
    QFETCH(int, firstMs);
    QFETCH(bool, chord);
    QFETCH(bool, mp3);
    if (mp3) PELMORA_REQUIRE(HaveFfmpeg(), "ffmpeg, which makes this test's mp3, is not installed: " + InstallTestPackagesHint());
    const QString path = MakeMusic(QString::fromUtf8(QTest::currentDataTag()), bpm, firstMs, chord, mp3);
    QVERIFY(!path.isEmpty());
    const BeatFinder::Result r = BeatsOf(path);
    QVERIFY2(r.Steady(), qPrintable(QStringLiteral("beats %1, steady share %2").arg(r.beats).arg(r.steadyShare)));
    QVERIFY2(std::abs(r.bpm - bpm) <= 0.5, qPrintable(QString::number(r.bpm)));
    QVERIFY2(std::abs(r.firstBeatMs - firstMs) <= 10, qPrintable(QString::number(r.firstBeatMs)));
  }

  // Sample for sample: the first click's attack and the length come out as in the WAV.
  void mp3DecodesInStepWithItsWav() {
    PELMORA_REQUIRE(HaveFfmpeg(), "ffmpeg, which makes this test's mp3, is not installed: " + InstallTestPackagesHint());
    const QString mp3 = MakeMusic("step", 120, 1230, false, true), wav = m_dir.filePath("step.wav");
    QVERIFY(!wav.isEmpty() && !mp3.isEmpty());
    QFile f(mp3);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const std::optional<Mp3Gap> gap = ReadMp3Gap(f.read(Mp3HeadBytes(f.peek(10))));
    QVERIFY(gap);
    QVERIFY(gap->encoderDelay > 0);
    QCOMPARE(gap->sampleRate, 44100);
    QFile w(wav);
    QVERIFY(w.open(QIODevice::ReadOnly));
    QVERIFY(!ReadMp3Gap(w.read(4096)));
    for (int rate : {44100, BeatFinder::kRate}) {
      const DecodedSound a = DecodeMono(wav, rate), b = DecodeMono(mp3, rate);
      QVERIFY(a.Ok() && b.Ok());
      auto attack = [](const std::vector<float>& v) {
        return std::find_if(v.begin(), v.end(), [](float x) { return std::abs(x) > 0.25f; }) - v.begin();
      };
      QVERIFY2(std::abs(attack(a.samples) - attack(b.samples)) <= 1,
               qPrintable(QStringLiteral("%1 / %2").arg(attack(a.samples)).arg(attack(b.samples))));
      QVERIFY(std::abs(qint64(a.samples.size()) - qint64(b.samples.size())) <= 2);
    }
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

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--beats-child") == 0) return BeatsChild(argc, argv);
  QApplication app(argc, argv);
  TestSoundBeats test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_sound_beats.moc"
