// The media strip under bad input: the open dialog moves the current folder
// (the board's data files are generated there), and a medium that cannot play
// is said once, naming the file and the reason, with the player put back to
// idle and no medium chosen. Against the fake media layer, and with real
// broken files through Qt Multimedia.
#include "link/DialogTimers.h"
#include "media/MediaService.h"
#include "res/Strings.h"
#include "res/StringsRobust.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/FakeMedia.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {
using Cmd = CPelmoraDlg::CmdSource;

QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

struct MediaWindow : CTestWindow {
  CFakeMedia* fake = nullptr;
  explicit MediaWindow(bool fakeMedia = true) {
    if (fakeMedia) options.mediaFactory = CFakeMedia::Factory(&fake);
  }
  void Open(const QString& path) {
    ui.fileAnswers.push_back({path});
    dlg->OnCommand(1113, Cmd::Button);
  }
  void Play() { dlg->OnCommand(1112, Cmd::Button); }
  // The strip as it is before any medium was chosen.
  void VerifyIdleWithoutMedium() {
    QVERIFY(dlg->m_bMediaStopped);
    QVERIFY(!dlg->m_bMediaPaused);
    QVERIFY(!dlg->m_bMediaOpened);
    QVERIFY(!dlg->m_btnPlay->isEnabled());
    QCOMPARE(dlg->GetDlgItemText(1112), Str::T(Str::kPlay));
    QCOMPARE(dlg->GetDlgItemText(1118), Str::T(Str::kNoMedia));
    QCOMPARE(dlg->GetDlgItemText(1115), QStringLiteral("0 ms"));
    QVERIFY(!dlg->m_timers->IsRunning(4));
  }
};

// A file of these bytes in the folder.
QString MakeFile(const QString& path, const QByteArray& bytes) {
  WriteRaw(path, bytes);
  return path;
}
}  // namespace

class TestMediaRobust : public QObject {
  Q_OBJECT
 private slots:
  // A song chosen in folder B: the current folder is B, and "生成文件" writes there.
  void openMovesTheCurrentFolder() {
    MediaWindow w;
    QVERIFY(w.Start());
    QVERIFY(QDir(w.dir.path()).mkdir("B"));
    const QString song = MakeFile(w.Path("B/song.mp3"), "ID3");
    w.Open(song);
    QCOMPARE(Canonical(QDir::currentPath()), Canonical(w.Path("B")));
    w.dlg->OnCommand(1099, Cmd::Button);
    QCOMPARE(w.ui.messages.last().text, Str::T(Str::kExportDone));
    QCOMPARE(ReadRaw(w.Path("B/data_H.bin")), QByteArray::fromHex("00FE"));
    QCOMPARE(ReadRaw(w.Path("B/data_D.txt")), QByteArray("254"));
  }

  void cancelledOpenLeavesTheCurrentFolder() {
    MediaWindow w;
    QVERIFY(w.Start());
    const QString before = QDir::currentPath();
    w.dlg->OnCommand(1113, Cmd::Button);  // no answer queued: cancelled
    QCOMPARE(QDir::currentPath(), before);
  }

  // The fake reports the error from inside the play command; the window
  // finishes the command, then tells the operator once and goes idle.
  void fakeErrorIsToldOnceAndThePlayerGoesIdle() {
    MediaWindow w;
    QVERIFY(w.Start());
    const QString song = QStringLiteral("/music/broken.mp3");
    w.fake->broken[song] = QStringLiteral("Could not determine type of stream.");
    w.Open(song);
    w.Play();
    QVERIFY(w.ui.messages.isEmpty());  // not from inside the command
    QTRY_COMPARE(w.ui.messages.size(), 1);
    const ShownMessage& m = w.ui.messages.first();
    QCOMPARE(m.text, Str::T(Str::kMediaCannotPlay).arg(song, w.fake->broken[song]));
    QCOMPARE(m.icon, MsgIcon::Warning);
    QCOMPARE(m.buttons, MsgButtons::Ok);
    w.VerifyIdleWithoutMedium();
    QCOMPARE(w.fake->log.join(u'|'), QStringLiteral("open /music/broken.mp3 1|play 1 0 0|error 1|close 1"));
    // A later report of the closed device says nothing more.
    w.fake->ReportError(1, QStringLiteral("again"));
    QTest::qWait(20);
    QCOMPARE(w.ui.messages.size(), 1);
    // Play is disabled; the menu's Play does nothing that needs telling.
    w.Play();
    QTest::qWait(20);
    QCOMPARE(w.ui.messages.size(), 1);
  }

  // An error of a device that has been stopped, or replaced by another file,
  // is no longer the operator's concern.
  void staleErrorsSayNothing_data() {
    QTest::addColumn<QString>("after");
    QTest::newRow("stopped") << "stop";
    QTest::newRow("another file") << "open";
  }
  void staleErrorsSayNothing() {
    QFETCH(QString, after);
    MediaWindow w;
    QVERIFY(w.Start());
    w.Open(QStringLiteral("/music/a.mp3"));
    w.Play();
    if (after == "stop") w.dlg->OnCommand(1116, Cmd::Button);
    else w.Open(QStringLiteral("/music/b.mp3"));
    w.fake->ReportError(1, QStringLiteral("late"));
    QTest::qWait(20);
    QVERIFY(w.ui.messages.isEmpty());
    if (after == "open") QCOMPARE(w.dlg->GetDlgItemText(1118), QStringLiteral("/music/b.mp3"));
  }

  // A medium that fails while automatic playback runs: the sequence goes on,
  // and stopping it leaves the idle player alone.
  void failingMediumDuringAutoPlay() {
    MediaWindow w;
    QVERIFY(w.Start());
    const QString song = QStringLiteral("/music/broken.mp3");
    w.fake->broken[song] = QStringLiteral("bad");
    w.Open(song);
    g_recordset.AddNew();
    for (int c = 0; c < kSequenceColumnCount; ++c) g_recordset.SetFieldValue(c, c == 0 ? 120 : 125);
    g_recordset.Update();
    w.dlg->FillRecordList();
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, Cmd::Button);
    QTRY_COMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.dlg->m_playback->IsPlaying());
    QVERIFY(!w.pty.ReadN(3, 3000).isEmpty());  // rows still go to the board
    w.dlg->OnCommand(1041, Cmd::Button);
    w.VerifyIdleWithoutMedium();
    QCOMPARE(w.ui.messages.size(), 1);
  }

  // Real files that are no media, through Qt Multimedia: the service reports
  // an error, and the window says so once and goes idle.
  void realBrokenMedia_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("text named .mp3") << QByteArray("这不是音乐，只是一段文字。\nplain text, not an mp3\n").repeated(20);
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator gen(14);
    for (char& c : noise) c = char(gen.bounded(256));
    QTest::newRow("random bytes") << noise;
  }
  void realBrokenMedia() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = MakeFile(dir.filePath("song.mp3"), bytes);

    auto media = CreateQtMediaService();
    QSignalSpy errors(media.get(), &CMediaService::Error);
    const MCIDEVICEID d = media->Open(path);
    QVERIFY(d != 0);
    media->Play(d, 0, 0);
    QVERIFY(errors.wait(10000) || !errors.isEmpty());
    QCOMPARE(errors.first().at(0).value<MCIDEVICEID>(), d);
    QVERIFY(!errors.first().at(1).toString().isEmpty());
    media->Close(d);

    MediaWindow w(/*fakeMedia=*/false);
    QVERIFY(w.Start());
    w.Open(path);
    w.Play();
    QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 1, 10000);
    QVERIFY2(w.ui.messages.first().text.startsWith(Str::T(Str::kMediaCannotPlay).section(u'%', 0, 0) + path),
             qPrintable(w.ui.messages.first().text));
    w.VerifyIdleWithoutMedium();
    QTest::qWait(300);
    QCOMPARE(w.ui.messages.size(), 1);
  }

  // A file gone between the dialog and Play: said at once.
  void realMissingFile() {
    QTemporaryDir dir;
    MediaWindow w(/*fakeMedia=*/false);
    QVERIFY(w.Start());
    const QString path = MakeFile(dir.filePath("gone.mp3"), "x");
    w.Open(path);
    QFile::remove(path);
    w.Play();
    QTRY_COMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages.first().text, Str::T(Str::kMediaCannotPlay).arg(path, Str::T(Str::kMediaNoFile)));
    w.VerifyIdleWithoutMedium();
  }

  // A medium that cannot play, opened over one that could: the one before is
  // chosen again, held where it stood (paused), and plays on from there.
  void failedOpenKeepsTheMediumBefore_data() {
    QTest::addColumn<bool>("started");  // the medium before was playing, else only chosen
    QTest::addColumn<bool>("paused");
    QTest::newRow("playing") << true << false;
    QTest::newRow("paused") << true << true;
    QTest::newRow("chosen, never played") << false << false;
  }
  void failedOpenKeepsTheMediumBefore() {
    QFETCH(bool, started);
    QFETCH(bool, paused);
    MediaWindow w;
    QVERIFY(w.Start());
    const QString good = QStringLiteral("/music/good.mp3"), bad = QStringLiteral("/music/broken.mp3");
    w.fake->lengths[good] = 60000;
    w.fake->broken[bad] = QStringLiteral("no decoder");
    w.Open(good);
    if (started) {
      w.Play();
      w.fake->Advance(3000);
      QTest::qWait(60);  // position ticks
      if (paused) w.Play();
    }
    w.Open(bad);
    w.Play();
    QTRY_COMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text,
             Str::T(Str::kMediaCannotPlay).arg(bad, w.fake->broken[bad]) + Str::T(Str::kMediaKeptBefore).arg(good));
    QVERIFY(w.dlg->m_bMediaOpened);
    QVERIFY(w.dlg->m_btnPlay->isEnabled());
    QCOMPARE(w.dlg->GetDlgItemText(1118), good);
    QCOMPARE(w.dlg->m_bMediaStopped, !started);
    if (started) {
      // Opened again, paused at 3000 ms.
      QCOMPARE(int(w.fake->devices.size()), 1);
      const CFakeMedia::Device& d = w.fake->devices.begin()->second;
      QCOMPARE(d.path, good);
      QCOMPARE(d.position, qint64(3000));
      QCOMPARE(d.mode, CFakeMedia::Mode::Paused);
      QVERIFY(w.dlg->m_bMediaPaused);
      QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("3000 ms"));
      QCOMPARE(w.dlg->GetDlgItemText(1112), Str::T(Str::kPlay));
    }
    // Play goes on with the medium before.
    w.Play();
    QCOMPARE(w.fake->devices.size(), size_t(1));
    QCOMPARE(w.fake->devices.begin()->second.path, good);
    QCOMPARE(w.fake->devices.begin()->second.mode, CFakeMedia::Mode::Playing);
    QCOMPARE(w.fake->devices.begin()->second.position, qint64(started ? 3000 : 0));
    QTest::qWait(30);
    QCOMPARE(w.ui.messages.size(), 1);
  }

  // Once the new medium plays, the one before is forgotten: a later failure
  // of the new one leaves no medium, as before.
  void mediumThatPlayedIsNotGoneBackFrom() {
    MediaWindow w;
    QVERIFY(w.Start());
    const QString first = QStringLiteral("/music/a.mp3"), second = QStringLiteral("/music/b.mp3");
    w.fake->lengths[first] = w.fake->lengths[second] = 60000;
    w.Open(first);
    w.Open(second);
    w.Play();
    w.fake->Advance(500);
    QTest::qWait(60);  // a tick sees it move
    w.fake->ReportError(w.fake->devices.begin()->first, QStringLiteral("lost"));
    QTRY_COMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, Str::T(Str::kMediaCannotPlay).arg(second, QStringLiteral("lost")));
    w.VerifyIdleWithoutMedium();
  }
};

QTEST_MAIN(TestMediaRobust)
#include "tst_media_robust.moc"
