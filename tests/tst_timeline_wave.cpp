// The waveform decoded from real files made with ffmpeg at test time: the
// peaks of a tone of known amplitude and length, a file without sound, a
// file that is no medium at all; the timeline window showing the waveform of
// the medium chosen in the main window, and a decoding failure leaving the
// media player playing.
#include "app/PelmoraDlg.h"
#include "res/StringsTimeline.h"
#include "res/Templates.h"
#include "support/Requirement.h"
#include "support/TimelineWindow.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"
#include "timeline/WaveformDecoder.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {
bool Ffmpeg(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
constexpr int kDecodeWaitMs = 60000;  // a loaded machine
}  // namespace

class TestTimelineWave : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString m_tone, m_silentVideo, m_text;

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg is not installed: ") + InstallTestPackagesHint());
    m_tone = m_dir.filePath("tone.mp3");
    m_silentVideo = m_dir.filePath("silent.avi");
    m_text = m_dir.filePath("notes.mp3");
    // Half of full scale at 440 Hz for one second, then one second of silence.
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)*lt(t\\,1):s=44100", "-t", "2", "-c:a",
                    "libmp3lame", m_tone}));
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "2", "-c:v", "mpeg4", m_silentVideo}));
    QFile text(m_text);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("these are not the sounds of music\n");
  }

  // One peak per 20 ms: 2 s give 100; the tone's half of full scale (16383,
  // less what sampling its crest at 8000 Hz misses) for the first second,
  // silence after.
  void peaksOfAKnownTone() {
    CWaveformDecoder decoder;
    QSignalSpy finished(&decoder, &CWaveformDecoder::Finished);
    QSignalSpy failed(&decoder, &CWaveformDecoder::Failed);
    decoder.Start(m_tone);
    QVERIFY(decoder.Running());
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), kDecodeWaitMs);
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!decoder.Running());
    QCOMPARE(decoder.Percent(), std::optional<int>(100));
    const std::vector<quint16>& peaks = decoder.Peaks();
    QVERIFY2(peaks.size() >= 99 && peaks.size() <= 103, qPrintable(QString::number(peaks.size())));
    for (int i = 2; i < 47; ++i)
      QVERIFY2(peaks[size_t(i)] >= 0.9 * 16383 && peaks[size_t(i)] <= 1.02 * 16383,
               qPrintable(QStringLiteral("peak %1: %2").arg(i).arg(peaks[size_t(i)])));
    for (size_t i = 53; i < peaks.size(); ++i)
      QVERIFY2(peaks[i] < 300, qPrintable(QStringLiteral("peak %1: %2").arg(i).arg(peaks[i])));
  }

  // No sound, or no medium at all: said, never a crash or a hang.
  void noSoundOrNoMedium_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("why");  // when it fails
    QTest::newRow("video without sound") << "silent.avi" << Str::T(Str::kWaveNoSound);
    QTest::newRow("text") << "notes.mp3" << Str::T(Str::kWaveNotMedia);
    QTest::newRow("missing") << "missing.mp3" << Str::T(Str::kWaveFileUnreadable);
  }
  void noSoundOrNoMedium() {
    QFETCH(QString, file);
    QFETCH(QString, why);
    CWaveformDecoder decoder;
    QSignalSpy finished(&decoder, &CWaveformDecoder::Finished);
    QSignalSpy failed(&decoder, &CWaveformDecoder::Failed);
    decoder.Start(m_dir.filePath(file));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), kDecodeWaitMs);
    if (!finished.isEmpty()) QCOMPARE(finished.first().first().toBool(), false);
    if (!failed.isEmpty()) QVERIFY2(failed.first().first().toString().startsWith(why),
                                    qPrintable(failed.first().first().toString()));
    QVERIFY(decoder.Peaks().empty());
    QVERIFY(!decoder.Running());
  }

  // The medium chosen in the main window is shown in the timeline; the
  // decoder failing tells the lane and nobody else: the player plays on.
  void theWindowShowsTheChosenMedium() {
    CTimelineTestWindow w(CTimelineTestWindow::Medium::Real);  // the real media player
    QVERIFY(w.OpenTimeline());
    CTimelineWindow* tl = w.Timeline();
    QVERIFY(tl->WaveNote().contains(QString::fromUtf8("没有打开媒体文件")));
    w.ui.fileAnswers.push_back({m_tone});
    w.dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);
    tl->Poll();
    QVERIFY(tl->Decoder()->Running() || !tl->Decoder()->Peaks().empty());
    QTRY_VERIFY_WITH_TIMEOUT(!tl->Decoder()->Running(), kDecodeWaitMs);
    QVERIFY(tl->WaveNote().isEmpty());
    QVERIFY(tl->View()->Peaks() && tl->View()->Peaks()->size() >= 99);
    QVERIFY(tl->View()->ContentMs() >= 2000);

    w.dlg->OnCommand(1112, CPelmoraDlg::CmdSource::Button);  // play
    QTRY_VERIFY_WITH_TIMEOUT(w.dlg->QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION) > 100, 10000);
    QSignalSpy failed(tl->Decoder(), &CWaveformDecoder::Failed);
    tl->Decoder()->Start(m_text);
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), kDecodeWaitMs);
    QVERIFY(tl->WaveNote().startsWith(QString::fromUtf8("不能读取波形")));
    const quint32 at = w.dlg->QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION);
    QTRY_VERIFY_WITH_TIMEOUT(w.dlg->QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION) > at, 10000);
    QVERIFY(!w.dlg->m_bMediaStopped);
    QVERIFY(w.ui.messages.isEmpty());
  }
};

QTEST_MAIN(TestTimelineWave)
#include "tst_timeline_wave.moc"
