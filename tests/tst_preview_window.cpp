// The preview window in the main window, the board on a real pseudo-terminal:
// 媒体播放 → 预览 (Ctrl+P) opens it on the screen and it keeps the place it
// is moved to; it follows live control and the sliders; it follows a
// playback (the limb drawn at each row's end at the row's position, a slow
// move seen on its way) and the held music moved as the timeline moves it;
// 导出图片 writes what it shows.
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "media/MediaSeek.h"
#include "app/Gbk.h"
#include "preview/FigureView.h"
#include "preview/PreviewWindow.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/FakeMedia.h"
#include "support/Files.h"
#include "support/LineWatch.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSlider>
#include <QtTest>
#include <cmath>

namespace {

using Cmd = CPelmoraDlg::CmdSource;

// As the view lays it out: a square of side min(w/2, h) per view, the root
// at its centre, 180 figure units across.
QPoint Pixel(const QSize& image, int view, double x, double y) {
  const int side = std::min(image.width() / 2, image.height());
  const double scale = side / 180.0;
  const int left = view * (image.width() / 2) + (image.width() / 2 - side) / 2;
  const int top = (image.height() - side) / 2;
  return QPoint(int(std::floor(left + side / 2.0 + x * scale)), int(std::floor(top + side / 2.0 - y * scale)));
}

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

bool Drawn(const QImage& image, const QPoint& at, const QColor& c) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (Near(image.pixelColor(at + QPoint(dx, dy)), c)) return true;
  return false;
}

// The one limb of the test figure: channel 1, 80 long, -90 at 0 and +90 at 250.
QPointF EndAt(int position) {
  const double a = (-90 + 180.0 * position / 250) * M_PI / 180;
  return {80 * std::sin(a), -80 * std::cos(a)};
}

struct PreviewWindow : CTestWindow {
  CFakeMedia* fake = nullptr;
  PreviewWindow() { options.mediaFactory = CFakeMedia::Factory(&fake); }

  // config.ini with its 16 channels and `figure` as "[骨架]" (none: no section).
  bool Start(const QString& figure) {
    const QString path = Path(QStringLiteral("config.ini"));
    WriteDefaultConfig(path);
    if (!figure.isEmpty()) {
      CIniFile ini;
      ini.SetFileName(path);
      ini.Read();
      const int eq = figure.indexOf(u'=');
      if (!ini.WriteStrings({{QStringLiteral("骨架"), figure.left(eq), figure.mid(eq + 1)}})) return false;
    }
    return CTestWindow::Start();
  }
  CPreviewWindow* Open() {
    dlg->OnCommand(ID_PREVIEW, Cmd::Menu);
    return dlg->m_preview;
  }
  void AddRows(int stepTime, const QList<int>& channel1) {
    for (int p : channel1) {
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, stepTime);
      g_recordset.SetFieldValue(kColTotalTime, 0);
      for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, k == 0 ? p : 125);
      g_recordset.Update();
    }
    dlg->m_listRecords->DeleteAllItems();
    dlg->FillRecordList();
  }
};

const QString kOneLimb = QStringLiteral("通道1=身体,前,0,0,80,-90,90");

}  // namespace

class TestPreviewWindow : public QObject {
  Q_OBJECT

 private slots:
  void menuOpensItOnTheScreenAndItKeepsItsPlace() {
    PreviewWindow w;
    QVERIFY(w.Start(QString()));
    QAction* item = w.dlg->MenuAction(ID_PREVIEW);
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(!w.dlg->m_preview);
    CPreviewWindow* p = w.Open();
    QVERIFY(p && p->isVisible());
    QVERIFY(p->screen()->availableGeometry().contains(p->frameGeometry()));
    // The first start: the default figure, said so; every control named.
    QCOMPARE(p->View()->Figure().limbs.size(), DefaultSkeleton().limbs.size());
    QVERIFY(p->Problems().isEmpty());
    QVERIFY(!p->View()->accessibleName().isEmpty());
    QVERIFY(!p->View()->accessibleDescription().isEmpty());
    QCOMPARE(p->View()->focusPolicy(), Qt::StrongFocus);
    for (QPushButton* b : p->findChildren<QPushButton*>()) QVERIFY(!b->accessibleName().isEmpty());
    QVERIFY(!p->StatusLine()->accessibleName().isEmpty());
    const QString config = w.Path(QStringLiteral("config.ini"));
    const QByteArray before = ReadRaw(config);
    p->hide();  // unmoved: nothing written
    QCOMPARE(ReadRaw(config), before);
    w.Open();
    p->move(p->pos() + QPoint(-23, 17));
    const QPoint moved = p->pos();
    p->hide();
    QCOMPARE(ReadPreviewPlace(config), std::optional<QPoint>(moved));
    w.Open();
    QCOMPARE(w.dlg->m_preview, p);  // one window, held by one pointer
  }

  void badFigureLinesAreSaidInTheWindow() {
    PreviewWindow w;
    QVERIFY(w.Start(QStringLiteral("通道20=身体,前,0,0,80,-90,90")));
    CPreviewWindow* p = w.Open();
    QCOMPARE(p->Problems().size(), 1);
    QVERIFY(p->Problems().front().contains(QStringLiteral("通道20")));
    QVERIFY(p->View()->Figure().limbs.empty());
    QVERIFY(p->findChild<QLabel*>() != nullptr);
    bool said = false;
    for (QLabel* l : p->findChildren<QLabel*>()) said = said || (l->isVisible() && l->text().contains(QStringLiteral("通道20")));
    QVERIFY(said);
  }

  void followsLiveControlAndTheSliders() {
    PreviewWindow w;
    QVERIFY(w.Start(kOneLimb));
    CLineWatch board(w.pty.MasterFd());
    CPreviewWindow* p = w.Open();
    QCOMPARE(p->View()->Shown()[0], 125.0);
    w.dlg->OnCommand(1003, Cmd::Button);  // 启用滑竿
    w.dlg->m_sliderCh[0]->setValue(200);
    QTRY_COMPARE(p->View()->Shown()[0], 200.0);
    QTRY_COMPARE(p->Showing(), CPreviewWindow::Shows::Board);
    QVERIFY(board.WaitForEnds(1));
    const QImage image = p->View()->Image();
    const QPointF end = EndAt(200);
    QVERIFY(Drawn(image, Pixel(image.size(), 0, end.x(), end.y()), FigureColours::Middle()));
    // Live control off: a slider moved is a pose not sent, shown as such.
    w.dlg->OnCommand(1003, Cmd::Button);
    w.dlg->m_sliderCh[0]->setValue(60);
    QTRY_COMPARE(p->Showing(), CPreviewWindow::Shows::Sliders);
    QCOMPARE(p->View()->Shown()[0], 60.0);
  }

  // Rows of 1000 ms moving channel 1 by 60 (rate 60: the board at 101 a second,
  // there in about 600 ms): at each row's end the limb is drawn at the row's
  // position; a third of the way through, on its way.
  void followsAPlaybackOnThePseudoTerminal() {
    PreviewWindow w;
    QVERIFY(w.Start(kOneLimb));
    CLineWatch board(w.pty.MasterFd());
    w.AddRows(1000, {185, 125, 65});
    CPreviewWindow* p = w.Open();
    QList<std::pair<int, qint64>> sent;
    QElapsedTimer clock;
    clock.start();
    connect(&w.dlg->m_playback->Engine(), &CPlaybackEngine::RowSent, p,
            [&](int line, Pose, int, int) { sent << std::pair{line, clock.elapsed()}; });
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, Cmd::Button);  // 自动播放
    const QList<int> positions{185, 125, 65};
    const QList<int> before{125, 185, 125};
    for (int line = 0; line < 3; ++line) {
      QTRY_VERIFY_WITH_TIMEOUT(sent.size() > line, 3000);
      QCOMPARE(sent[line].first, line);
      const qint64 at = sent[line].second;
      while (clock.elapsed() < at + 330) QTest::qWait(5);
      const double third = p->View()->Shown()[0];
      const double lo = std::min(before[line], positions[line]), hi = std::max(before[line], positions[line]);
      QVERIFY2(third > lo + 5 && third < hi - 5, qPrintable(QStringLiteral("line %1: %2").arg(line).arg(third)));
      while (clock.elapsed() < at + 960) QTest::qWait(5);
      QCOMPARE(p->View()->Shown()[0], double(positions[line]));
      const QImage image = p->View()->Image();
      const QPointF end = EndAt(positions[line]);
      QVERIFY2(Drawn(image, Pixel(image.size(), 0, end.x(), end.y()), FigureColours::Middle()),
               qPrintable(QStringLiteral("line %1").arg(line)));
      const QPointF other = EndAt(before[line]);
      if (before[line] != positions[line])
        QVERIFY(!Drawn(image, Pixel(image.size(), 0, other.x(), other.y()), FigureColours::Middle()));
    }
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(p->Showing(), CPreviewWindow::Shows::Board);
  }

  // The music held (opened and paused) and moved as the timeline moves it:
  // the pose at that place on the rows.
  void followsTheHeldMusicAsTheTimelineMovesIt() {
    PreviewWindow w;
    QVERIFY(w.Start(kOneLimb));
    CLineWatch board(w.pty.MasterFd());
    w.AddRows(1000, {185, 65});
    w.fake->lengths[QStringLiteral("/m/a.mp3")] = 600000;
    w.ui.fileAnswers.push_back({QStringLiteral("/m/a.mp3")});
    w.dlg->OnCommand(1113, Cmd::Button);  // 打开
    CPreviewWindow* p = w.Open();
    SeekMedium(*w.dlg, 990);  // the end of line 1 (line 2 is sent at 1000)
    QTRY_COMPARE(p->Showing(), CPreviewWindow::Shows::Playhead);
    QTRY_COMPARE(p->View()->Shown()[0], 185.0);
    SeekMedium(*w.dlg, 1300);  // line 2 on its way down
    QTRY_VERIFY(p->View()->Shown()[0] < 180 && p->View()->Shown()[0] > 70);
    SeekMedium(*w.dlg, 3500);  // after the last row
    QTRY_COMPARE(p->View()->Shown()[0], 65.0);
  }

  void exportImageWritesWhatItShows() {
    PreviewWindow w;
    QVERIFY(w.Start(kOneLimb));
    CPreviewWindow* p = w.Open();
    const QString path = w.Path(QStringLiteral("pose.png"));
    QCOMPARE(p->SaveImage(path), QString());
    QImage saved(path);
    QVERIFY(!saved.isNull());
    const QPointF end = EndAt(125);
    QVERIFY(Drawn(saved, Pixel(saved.size(), 0, end.x(), end.y()), FigureColours::Middle()));
    QVERIFY(!p->SaveImage(w.Path(QStringLiteral("no/such/folder/pose.png"))).isEmpty());
  }

  // 编辑骨架: a limb's end dragged shorter, then turned with Shift, each one
  // write of its "[骨架]" line (every other byte as it was) and one step of
  // Ctrl+Z; the limb picked selects its channel in the main window.
  void editModeDragWrittenAndUndone() {
    PreviewWindow w;
    QVERIFY(w.Start(kOneLimb));
    CPreviewWindow* p = w.Open();
    QPushButton* edit = nullptr;
    for (QPushButton* b : p->findChildren<QPushButton*>())
      if (b->isCheckable()) edit = b;
    QVERIFY(edit && !edit->accessibleName().isEmpty());
    edit->click();
    QVERIFY(p->Editing());
    CFigureView* v = p->View();
    const QString config = w.Path(QStringLiteral("config.ini"));
    const QByteArray before = ReadRaw(config);
    auto limb = [&] {
      CIniFile ini;
      ini.SetFileName(config);
      const SkeletonRead r = ReadSkeleton(ini.Read());
      return r.skeleton.limbs.empty() ? Limb{} : r.skeleton.limbs.front();
    };
    auto drag = [&](QPointF from, QPointF to, Qt::KeyboardModifiers mods) {
      QTest::mousePress(v, Qt::LeftButton, mods, v->FromFigure(0, from).toPoint());
      QTest::mouseMove(v, v->FromFigure(0, (from + to) / 2).toPoint());
      QTest::mouseMove(v, v->FromFigure(0, to).toPoint());
      QTest::mouseRelease(v, Qt::LeftButton, mods, v->FromFigure(0, to).toPoint());
    };
    w.dlg->SetDlgItemText(1022, QStringLiteral("5"));
    drag({0, -80}, {0, -50}, Qt::NoModifier);
    QCOMPARE(p->Picked(), 0);
    QCOMPARE(w.dlg->GetDlgItemText(1022), QStringLiteral("1"));  // 单路测试's 通道
    const Limb shorter = limb();
    QVERIFY2(std::abs(shorter.length - 50) < 1.5, qPrintable(QString::number(shorter.length)));
    QCOMPARE(shorter.angleLow, -90.0);
    QByteArray expected = before;
    expected.replace(ToGbk(QStringLiteral("通道1=身体,前,0,0,80,-90,90")), ToGbk(QStringLiteral("通道1=") + LimbValue(shorter)));
    QCOMPARE(ReadRaw(config), expected);
    // Turned a quarter counter-clockwise in the front view: the range 90 further.
    drag({0, -shorter.length}, {shorter.length, 0}, Qt::ShiftModifier);
    const Limb turned = limb();
    QVERIFY2(std::abs(turned.angleLow - 0) < 3 && std::abs(turned.angleHigh - 180) < 3,
             qPrintable(LimbValue(turned)));
    QCOMPARE(turned.length, shorter.length);
    QAction* undo = nullptr;
    for (QAction* a : p->actions())
      if (a->shortcut() == QKeySequence(QKeySequence::Undo)) undo = a;
    QVERIFY(undo);
    undo->trigger();
    QVERIFY(limb() == shorter);
    undo->trigger();
    QCOMPARE(ReadRaw(config), before);
    QVERIFY(!p->CanUndo());
    // By keys: the limb turned 5 degrees, one step.
    QTest::keyClick(v, Qt::Key_Right);
    QCOMPARE(limb().angleLow, -85.0);
    QCOMPARE(limb().angleHigh, 95.0);
    undo->trigger();
    QCOMPARE(ReadRaw(config), before);
  }

  // 导出动画 of rows of 500 and 1000 ms: 1500 ms at 25 a second is frames 0..37,
  // frame n at 40 n ms; the limb where the board stands then. With ffmpeg: a
  // video of that many frames at 25 a second, with the song.
  void exportAnimationFramesCountedAndTimed() {
    PreviewWindow w;
    QVERIFY(w.Start(kOneLimb));
    w.AddRows(500, {185});
    w.AddRows(1000, {65});
    CPreviewWindow* p = w.Open();
    const QString video = w.Path(QStringLiteral("dance.mp4"));
    p->ExportAnimationTo(video);
    const QDir frames(w.Path(QStringLiteral("dance_帧")));
    QCOMPARE(frames.entryList({QStringLiteral("*.png")}, QDir::Files).size(), 38);
    auto limbAt = [&](int n, int position) {
      const QImage f(frames.filePath(QStringLiteral("frame_%1.png").arg(n, 5, 10, QLatin1Char('0'))));
      const QPointF end = EndAt(position);
      return !f.isNull() && Drawn(f, Pixel(f.size(), 0, end.x(), end.y()), FigureColours::Middle());
    };
    QVERIFY(limbAt(0, 185));   // the first row's pose before it
    QVERIFY(limbAt(12, 185));  // 480 ms: line 1 holds
    QVERIFY(!limbAt(25, 65));  // 1000 ms: half way through line 2, on its way
    QVERIFY(limbAt(37, 65));   // 1480 ms: line 2 there (rate 120: the board at 151 a second)
    QVERIFY(!frames.exists(QStringLiteral("frame_00038.png")));
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg is not installed: ") + InstallTestPackagesHint());
    QTRY_VERIFY_WITH_TIMEOUT(!p->MakingVideo(), 30000);
    QVERIFY2(QFileInfo::exists(video), qPrintable(w.ui.Texts().join(u'|')));
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                            QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                            QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=nb_read_frames,r_frame_rate"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), video});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QStringLiteral("25/1,38"));
  }

  void exportAnimationTakesTheSong() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg is not installed: ") + InstallTestPackagesHint());
    PreviewWindow w;
    QVERIFY(w.Start(kOneLimb));
    const QString song = w.Path(QStringLiteral("song.wav"));
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                          QStringLiteral("sine=frequency=440:duration=5"), song}),
             0);
    w.AddRows(1000, {185, 65});
    w.fake->lengths[song] = 5000;
    w.ui.fileAnswers.push_back({song});
    w.dlg->OnCommand(1113, Cmd::Button);  // 打开
    CPreviewWindow* p = w.Open();
    w.ui.fileAnswers.push_back({w.Path(QStringLiteral("with song.mp4"))});
    for (QPushButton* b : p->findChildren<QPushButton*>())
      if (b->text().contains(QStringLiteral("导出动画"))) b->click();
    QVERIFY(p->MakingVideo());
    QTRY_VERIFY_WITH_TIMEOUT(!p->MakingVideo(), 30000);
    const QString video = w.Path(QStringLiteral("with song.mp4"));
    QVERIFY2(QFileInfo::exists(video), qPrintable(w.ui.Texts().join(u'|')));
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=codec_type"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), video});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
  }
};

QTEST_MAIN(TestPreviewWindow)
#include "tst_preview_window.moc"
