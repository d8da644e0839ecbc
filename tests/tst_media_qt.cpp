// Real media files through Qt Multimedia, made with ffmpeg at test time: the
// position advances, pause holds it, a jump lands, a play range stops at its
// end, a length that arrives late, a video's own window, and the player strip
// of the window on a real file.
#include "media/MediaService.h"
#include "res/Strings.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QVideoWidget>
#include <QtTest>

namespace {
bool Ffmpeg(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
int VisibleVideoWindows() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QVideoWidget*>(w) && w->isVisible()) ++n;
  return n;
}
int MsOf(const QString& text) { return text.section(u' ', 0, 0).toInt(); }
// Waits until a reading stops changing (a pause takes a moment to reach the
// player) and returns it.
template <typename F>
auto Settled(F read) {
  auto last = read();
  for (int i = 0; i < 30; ++i) {
    QTest::qWait(100);
    const auto now = read();
    if (now == last) break;
    last = now;
  }
  return last;
}
}  // namespace

class TestMediaQt : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString m_mp3, m_bareMp3, m_avi;

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's media files, is not installed: ") +
                        InstallTestPackagesHint());
    m_mp3 = m_dir.filePath("tone.mp3");
    m_bareMp3 = m_dir.filePath("bare.mp3");
    m_avi = m_dir.filePath("clip.avi");
    const QStringList tone{"-f", "lavfi", "-i", "sine=frequency=440", "-t", "5", "-c:a", "libmp3lame"};
    QVERIFY(Ffmpeg(tone + QStringList{m_mp3}));
    QVERIFY(Ffmpeg(tone + QStringList{"-write_xing", "0", m_bareMp3}));  // no length header
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                    "sine=frequency=440", "-t", "3", "-c:v", "mpeg4", "-c:a", "libmp3lame", m_avi}));
  }

  void positionAdvancesPauseHoldsJumpLands() {
    auto media = CreateQtMediaService();
    QSignalSpy length(media.get(), &CMediaService::LengthKnown);
    const MCIDEVICEID d = media->Open(m_mp3);
    QVERIFY(d != 0);
    media->SetTimeFormatMs(d);
    media->Play(d, 0, media->StatusLength(d));
    QTRY_VERIFY_WITH_TIMEOUT(!length.isEmpty(), 5000);
    QCOMPARE(length.first().at(0).value<MCIDEVICEID>(), d);
    QVERIFY(qAbs(int(length.first().at(1).toUInt()) - 5000) < 100);
    QCOMPARE(media->StatusLength(d), length.first().at(1).toUInt());
    QTRY_VERIFY_WITH_TIMEOUT(media->StatusPosition(d) > 300, 5000);

    media->Pause(d);
    const quint32 held = Settled([&] { return media->StatusPosition(d); });
    QTest::qWait(400);
    QCOMPARE(media->StatusPosition(d), held);
    QVERIFY(held < 4000);

    media->Play(d, 2500, media->StatusLength(d));
    media->Pause(d);
    QTRY_COMPARE_WITH_TIMEOUT(media->StatusPosition(d), 2500u, 3000);
    QTest::qWait(300);
    QCOMPARE(media->StatusPosition(d), 2500u);
    // Resume goes on from there.
    media->Resume(d);
    QTRY_VERIFY_WITH_TIMEOUT(media->StatusPosition(d) > 2700, 3000);
    media->Close(d);
    QCOMPARE(media->StatusPosition(d), 0u);
  }

  void playToStopsAtTheEnd() {
    auto media = CreateQtMediaService();
    QSignalSpy length(media.get(), &CMediaService::LengthKnown);
    const MCIDEVICEID d = media->Open(m_mp3);
    media->Play(d, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!length.isEmpty(), 5000);
    media->Play(d, 1000, 1400);
    QTRY_COMPARE_WITH_TIMEOUT(media->StatusPosition(d), 1400u, 5000);
    QTest::qWait(400);
    QCOMPARE(media->StatusPosition(d), 1400u);
    // Stopped at the end of a range, not paused: resume does not go on.
    media->Resume(d);
    QTest::qWait(300);
    QCOMPARE(media->StatusPosition(d), 1400u);
    media->Close(d);
  }

  // At the end of the medium the device stops there on its own; the position
  // stays at the end and neither pause nor resume moves it.
  void theEndOfTheMediumHoldsTheEnd() {
    auto media = CreateQtMediaService();
    QSignalSpy length(media.get(), &CMediaService::LengthKnown);
    const MCIDEVICEID d = media->Open(m_mp3);
    media->Play(d, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!length.isEmpty(), 5000);
    const quint32 end = media->StatusLength(d);
    media->Play(d, end - 300, end);
    QTRY_COMPARE_WITH_TIMEOUT(media->StatusPosition(d), end, 5000);
    media->Pause(d);
    media->Resume(d);
    QTest::qWait(400);
    QCOMPARE(media->StatusPosition(d), end);
    media->Close(d);
  }

  void startOutsideTheMediumLeavesThePosition() {
    auto media = CreateQtMediaService();
    QSignalSpy length(media.get(), &CMediaService::LengthKnown);
    const MCIDEVICEID d = media->Open(m_mp3);
    media->Play(d, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!length.isEmpty(), 5000);
    media->Play(d, 1000, 5000);
    media->Pause(d);
    QTRY_COMPARE_WITH_TIMEOUT(media->StatusPosition(d), 1000u, 3000);
    media->Play(d, 60000, 70000);
    media->Pause(d);
    media->Play(d, -5, 70000);
    QTest::qWait(300);
    QCOMPARE(media->StatusPosition(d), 1000u);
    media->Close(d);
  }

  // A jump (play from a point, then pause at once) issued while the medium is
  // still loading, before it can seek, still lands: right after opening, and
  // in the window right after "播放".
  void aJumpBeforeTheMediumCanSeekLands() {
    auto media = CreateQtMediaService();
    const MCIDEVICEID d = media->Open(m_mp3);
    media->Play(d, 0, 0);
    media->Play(d, 2000, 0);
    media->Pause(d);
    QTRY_COMPARE_WITH_TIMEOUT(media->StatusPosition(d), 2000u, 5000);
    QTest::qWait(300);
    QCOMPARE(media->StatusPosition(d), 2000u);
    media->Resume(d);
    QTRY_VERIFY_WITH_TIMEOUT(media->StatusPosition(d) > 2200, 5000);
    media->Close(d);
  }

  void windowJumpRightAfterPlayLands() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.ui.fileAnswers.push_back({m_mp3});
    w.dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);
    w.dlg->Edit(1048)->setText(QStringLiteral("3000"));
    w.dlg->OnCommand(1112, CPelmoraDlg::CmdSource::Button);
    w.dlg->OnCommand(1114, CPelmoraDlg::CmdSource::Button);
    QTRY_COMPARE_WITH_TIMEOUT(w.dlg->GetDlgItemText(1115), QStringLiteral("3000 ms"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w.dlg->m_sliderMedia->value(), 150, 5000);
    QTest::qWait(300);
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("3000 ms"));
    w.dlg->OnCommand(1116, CPelmoraDlg::CmdSource::Button);
  }

  // Without a length header the length reads 0 at first and arrives after
  // play starts; playing "to 0" then still plays to the end.
  void lateLengthStillPlaysToTheEnd() {
    auto media = CreateQtMediaService();
    QSignalSpy length(media.get(), &CMediaService::LengthKnown);
    const MCIDEVICEID d = media->Open(m_bareMp3);
    QCOMPARE(media->StatusLength(d), 0u);
    media->Play(d, 0, media->StatusLength(d));
    QTRY_VERIFY_WITH_TIMEOUT(!length.isEmpty(), 5000);
    QVERIFY(length.last().at(1).toUInt() > 4500);
    QTRY_VERIFY_WITH_TIMEOUT(media->StatusPosition(d) > 1000, 5000);
    media->Close(d);
  }

  void videoShowsInItsOwnWindowUntilClosed() {
    auto media = CreateQtMediaService();
    const MCIDEVICEID d = media->Open(m_avi);
    media->Play(d, 0, 0);
    QTRY_COMPARE_WITH_TIMEOUT(VisibleVideoWindows(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(media->StatusPosition(d) > 200, 5000);
    media->Close(d);
    QCOMPARE(VisibleVideoWindows(), 0);
  }

  void missingFileGivesNoDevice() {
    auto media = CreateQtMediaService();
    const MCIDEVICEID d = media->Open(m_dir.filePath("nothing.mp3"));
    QCOMPARE(d, 0u);
    media->Play(d, 0, 1000);
    media->Pause(d);
    media->Resume(d);
    media->Close(d);
    QCOMPARE(media->StatusLength(d), 0u);
    QCOMPARE(media->StatusPosition(d), 0u);
  }

  // The window's player strip on the real media layer.
  void windowPlaysPausesAndJumps() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.ui.fileAnswers.push_back({m_mp3});
    w.dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);
    w.dlg->OnCommand(1112, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.dlg->GetDlgItemText(1112), Str::T(Str::kPause));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(w.dlg->m_sliderMedia->maximum() - 250) <= 5, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(MsOf(w.dlg->GetDlgItemText(1115)) >= 400, 5000);
    QCOMPARE(MsOf(w.dlg->GetDlgItemText(1115)) % 20, 0);

    w.dlg->OnCommand(1112, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.dlg->GetDlgItemText(1112), Str::T(Str::kPlay));
    const QString held = Settled([&] { return w.dlg->GetDlgItemText(1115); });
    QTest::qWait(300);
    QCOMPARE(w.dlg->GetDlgItemText(1115), held);

    w.dlg->Edit(1048)->setText(QStringLiteral("3000"));
    w.dlg->OnCommand(1114, CPelmoraDlg::CmdSource::Button);
    QTRY_COMPARE_WITH_TIMEOUT(w.dlg->GetDlgItemText(1115), QStringLiteral("3000 ms"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(w.dlg->m_sliderMedia->value(), 150, 3000);
    QTest::qWait(300);
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("3000 ms"));

    w.dlg->OnCommand(1116, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("0 ms"));
    QCOMPARE(w.dlg->m_sliderMedia->value(), 0);
  }
};

QTEST_MAIN(TestMediaQt)
#include "tst_media_qt.moc"
