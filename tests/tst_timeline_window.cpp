// The timeline window on a whole main window (board on a pseudo-terminal,
// media faked): it opens from the menu, shows the rows as blocks; a click on
// a block selects the line as a click in the record list does; a click on
// the waveform moves the media as the jump button does; dragging a block's
// edge writes the step time into the file in one undoable step, snapping to
// a 120 BPM grid kept in the file; the keyboard does the same; assistive
// technology hears the selected block; the playhead, the row being sent; the
// latency and the window's size kept in config.ini.
#include "app/PelmoraDlg.h"
#include "config/IniFile.h"
#include "res/Strings.h"
#include "res/StringsTimeline.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/FakeMedia.h"
#include "support/Files.h"
#include "support/LineWatch.h"
#include "support/Requirement.h"
#include "support/SequenceFile.h"
#include "support/TimelineWindow.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStringEncoder>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include "sequence/PlaybackGlue.h"

#include <QtTest>
#include <atomic>

#include <sqlite3.h>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
using Cmd = CPelmoraDlg::CmdSource;

// The beat grid as another program reads it from the file.
QString StoredGrid(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  QStringList out;
  if (sqlite3_prepare_v2(db, "SELECT * FROM BeatGrid", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      out << QStringLiteral("%1,%2").arg(sqlite3_column_double(st, 0)).arg(sqlite3_column_int64(st, 1));
  else
    out << QStringLiteral("<none>");
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out.join(u'|');
}

// Rows of the given step times (none: no file): row i has "总时间"
// 1000 x (i + 1), channel 1 at 120 + i.
struct CTimeline : CTimelineTestWindow {
  explicit CTimeline(const QList<int>& stepTimes = {500, 500, 500}) {
    if (!stepTimes.isEmpty()) MakeStepSequence(DbPath(), stepTimes);
  }
  // A known axis: `msPerPx` from 0.
  void Axis(double msPerPx) { View()->SetScale(TimelineScale{msPerPx, 0}); }
  QList<int> StepTimes() const { return ColumnValues(DbPath(), U("时间")); }
  void Drag(double fromMs, double toMs, Qt::KeyboardModifiers release = Qt::NoModifier) {
    QTest::mousePress(Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(X(fromMs), BlockY()));
    QTest::mouseMove(Lane(), QPoint(X((fromMs + toMs) / 2), BlockY()));
    QTest::mouseMove(Lane(), QPoint(X(toMs), BlockY()));
    QTest::mouseRelease(Lane(), Qt::LeftButton, release, QPoint(X(toMs), BlockY()));
  }
  // A medium chosen and playing (the fake moves only when told).
  void PlayMedia() {
    fake->lengths[QStringLiteral("/m/song.mp3")] = 600000;
    ui.fileAnswers.push_back({QStringLiteral("/m/song.mp3")});
    dlg->OnCommand(1113, Cmd::Button);
    dlg->OnCommand(1112, Cmd::Button);
  }
  // What a click leaves in the window: the selection, the pose, the interval.
  QList<int> WindowState() const {
    QList<int> s{List()->GetSelectionMark(), dlg->m_nInterval, dlg->m_nIntervalPos, dlg->m_nRecordTime};
    for (int k = 0; k < 16; ++k) s << dlg->m_nPosCh[size_t(k)] << dlg->m_nValueCh[size_t(k)];
    s << Edit(1042) << dlg->m_sliderCh[0]->value();
    return s;
  }
  int Edit(int id) const { return dlg->Edit(id)->text().toInt(); }
  // The colour the blocks lane shows at lane pixel (x, y).
  QColor LanePixel(int x, int y) const { return Lane()->grab().toImage().pixelColor(x, y); }
  // The medium started and standing at `ms`, the timeline told.
  void PlayheadAt(qint64 ms) {
    if (!dlg->m_bMediaOpened) PlayMedia();
    fake->SetPosition(1, ms);
    Timeline()->Poll();
  }
};
}  // namespace

class TestTimelineWindow : public QObject {
  Q_OBJECT

 private slots:
  // Menu "媒体播放" has "时间线..." on Ctrl+T, a key nothing else takes; the
  // window is a window of its own, not modal, beside the main window.
  void opensFromTheMenu() {
    CTimeline w;
    QVERIFY(w.OpenTimeline());
    QAction* a = w.dlg->MenuAction(ID_TIMELINE);
    QCOMPARE(a->text(), U("时间线..."));
    QCOMPARE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    QCOMPARE(qobject_cast<QMenu*>(a->parent())->title(), U("媒体播放"));
    QList<QKeySequence> seen;
    for (QAction* top : w.dlg->MenuBar()->actions())
      for (QAction* item : top->menu()->actions())
        for (const QKeySequence& k : item->shortcuts()) {
          QVERIFY2(!seen.contains(k), qPrintable(k.toString()));
          seen << k;
        }
    QVERIFY(w.Timeline()->isWindow());
    QVERIFY(w.Timeline()->isVisible());
    QCOMPARE(w.Timeline()->windowModality(), Qt::NonModal);
    QCOMPARE(w.Timeline()->windowTitle(), U("时间线"));
    QCOMPARE(w.Timeline()->parentWidget(), static_cast<QWidget*>(w.dlg.get()));
    // A second time the same window comes back.
    CTimelineWindow* first = w.Timeline();
    w.Timeline()->close();
    a->trigger();
    QCOMPARE(w.Timeline(), first);
    QVERIFY(first->isVisible());
    QVERIFY(w.ui.messages.isEmpty());
  }

  // The blocks are the rows, laid out as playback holds them; a row added in
  // the main window appears; each row's stored media time is there.
  void blocksFollowTheRows() {
    CTimeline w({500, 130, 1000});
    QVERIFY(w.OpenTimeline());
    const CTimelineBlocks& b = w.View()->Blocks();
    QCOMPARE(b.Count(), 3);
    QCOMPARE(b.Start(1), qint64(500));
    QCOMPARE(b.Start(2), qint64(620));
    QCOMPARE(b.TotalEnd(), qint64(1620));
    QCOMPARE(b.Row(2).totalTime, 3000);
    w.dlg->Edit(1042)->setText(QStringLiteral("240"));
    w.dlg->OnCommand(1036, Cmd::Button);  // 添加
    QTRY_COMPARE(b.Count(), 4);
    QCOMPARE(b.End(3), qint64(1860));
    w.dlg->OnCommand(ID_EDIT_UNDO, Cmd::Menu);
    QTRY_COMPARE(b.Count(), 3);
  }

  // A click on a block does what a click on that line of the record list
  // does: the same line selected, the same pose and step time in the window.
  void clickOnABlockSelectsAsTheList() {
    CTimeline w({500, 300, 700});
    QVERIFY(w.OpenTimeline());
    w.Axis(2);
    QTest::mouseClick(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(w.X(650), w.BlockY()));
    QCOMPARE(w.List()->GetSelectionMark(), 1);
    const QList<int> byTimeline = w.WindowState();
    QCOMPARE(w.dlg->m_nInterval, 300);
    QCOMPARE(w.dlg->m_nPosCh[0], 121);

    // Another line by the list's own click, then line 2 again by the list.
    auto clickLine = [&](int line) {
      const QRect r = w.List()->visualRect(w.List()->model()->index(line, 1));
      QTest::mouseClick(w.List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    };
    clickLine(2);
    QCOMPARE(w.dlg->m_nInterval, 700);
    QCOMPARE(w.View()->Selected(), 2);  // the timeline follows the list
    clickLine(1);
    QCOMPARE(w.WindowState(), byTimeline);
    QVERIFY(w.ui.messages.isEmpty());
  }

  // A click on the waveform moves the media there as the jump button does:
  // the same commands to the media, the target in the jump edit.
  void clickOnTheWaveformJumps() {
    CTimeline w;
    QVERIFY(w.OpenTimeline());
    w.PlayMedia();
    w.Axis(10);
    const int mark = w.fake->log.size();
    QTest::mouseClick(w.View()->WaveLane(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(w.X(5000), w.View()->WaveLane()->height() / 2));
    const QStringList byTimeline = w.fake->log.mid(mark);
    QCOMPARE(byTimeline, (QStringList{"play 1 5000 600000", "pause 1"}));
    QCOMPARE(w.dlg->m_lJumpTo, 5000);
    QCOMPARE(w.dlg->Edit(1048)->text(), QStringLiteral("5000"));
    QCOMPARE(w.dlg->GetDlgItemText(1112), Str::T(Str::kPlay));
    QVERIFY(w.dlg->m_bMediaPaused);

    // The jump button with the same target gives the same commands.
    w.dlg->OnCommand(1112, Cmd::Button);  // play on
    const int mark2 = w.fake->log.size();
    w.dlg->Edit(1048)->setText(QStringLiteral("5000"));
    QTest::mouseClick(qobject_cast<QPushButton*>(w.dlg->GetDlgItem(1114)), Qt::LeftButton);
    QCOMPARE(w.fake->log.mid(mark2), byTimeline);

    // The keyboard on the waveform: a second on, from where the medium stands.
    w.Timeline()->Poll();
    w.View()->WaveLane()->setFocus();
    QTest::keyClick(w.View()->WaveLane(), Qt::Key_Right);
    QCOMPARE(w.fake->log.mid(w.fake->log.size() - 2), (QStringList{"play 1 6000 600000", "pause 1"}));
  }

  // Dragging a block's right edge writes the new step time into the file
  // when the mouse is let go, in 20 ms steps, as one step of the history.
  void edgeDragWritesTheFileAndUndoes() {
    CTimeline w({500, 500, 500});
    QVERIFY(w.OpenTimeline());
    w.Axis(2);
    QTest::mousePress(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(w.X(500), w.BlockY()));
    QCOMPARE(w.List()->GetSelectionMark(), 0);
    for (int ms = 520; ms <= 810; ms += 30) QTest::mouseMove(w.Lane(), QPoint(w.X(ms), w.BlockY()));
    QCOMPARE(w.View()->Blocks().Start(1), qint64(800));  // the preview
    QCOMPARE(w.StepTimes(), (QList<int>{500, 500, 500}));  // nothing written yet
    QTest::mouseRelease(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(w.X(807), w.BlockY()));
    QCOMPARE(w.StepTimes(), (QList<int>{800, 500, 500}));
    QCOMPARE(w.List()->ItemText(0, 1), QStringLiteral("800"));
    QCOMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("800"));  // "修改" would not write 500 back
    QTRY_COMPARE(w.View()->Blocks().Start(1), qint64(800));

    QAction* undo = w.dlg->MenuAction(ID_EDIT_UNDO);
    QVERIFY(undo->isEnabled());
    QVERIFY(w.Timeline()->actions().contains(undo));  // Ctrl+Z works in the timeline too
    undo->trigger();
    QCOMPARE(w.StepTimes(), (QList<int>{500, 500, 500}));
    QVERIFY(!undo->isEnabled());  // one drag, one step
    QTRY_COMPARE(w.View()->Blocks().Start(1), qint64(500));
    w.dlg->MenuAction(ID_EDIT_REDO)->trigger();
    QCOMPARE(w.StepTimes(), (QList<int>{800, 500, 500}));

    // Held within 120..5000; a drop where the block ended writes nothing.
    w.Drag(1300, 900);
    QCOMPARE(w.StepTimes(), (QList<int>{800, 120, 500}));
    w.Drag(1420, 1425);
    QCOMPARE(w.StepTimes(), (QList<int>{800, 120, 500}));
    // Escape during a drag drops it.
    QTest::mousePress(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(w.X(1420), w.BlockY()));
    QTest::mouseMove(w.Lane(), QPoint(w.X(3000), w.BlockY()));
    QTest::keyClick(w.Lane(), Qt::Key_Escape);
    QTest::mouseRelease(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(w.X(3000), w.BlockY()));
    QCOMPARE(w.StepTimes(), (QList<int>{800, 120, 500}));
    QVERIFY(w.ui.messages.isEmpty());
  }

  // With a 120 BPM grid an edge lands on the nearest beat; Shift holds the
  // snapping off. The grid is kept in the file, in a table of its own.
  // Zoomed out (about 15 ms a pixel, the widest this window allows), a click
  // on an edge's handle beside the edge itself leaves the row as it was;
  // taken there and moved, the edge moves as far as the pointer did.
  void theEdgeFollowsThePointersMovement() {
    CTimeline w({500, 500, 500});
    QVERIFY(w.OpenTimeline());
    w.Timeline()->SnapBox()->setChecked(false);
    w.Axis(20);
    const QPoint beside(w.X(500) + 3, w.BlockY());
    QTest::mouseClick(w.Lane(), Qt::LeftButton, Qt::NoModifier, beside);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 500, 500}));
    QVERIFY(!w.dlg->MenuAction(ID_EDIT_UNDO)->isEnabled());
    QTest::mousePress(w.Lane(), Qt::LeftButton, Qt::NoModifier, beside);
    QTest::mouseMove(w.Lane(), beside + QPoint(2, 0));
    QTest::mouseMove(w.Lane(), beside + QPoint(5, 0));
    QTest::mouseRelease(w.Lane(), Qt::LeftButton, Qt::NoModifier, beside + QPoint(5, 0));
    const double moved = 5 * w.View()->Scale().msPerPx;
    QVERIFY(moved >= 50);
    QCOMPARE(w.StepTimes(), (QList<int>{int(std::lround((500 + moved) / 20)) * 20, 500, 500}));
  }

  // The edge stays under the pointer however far the drag goes, though the
  // sequence grows or shrinks meanwhile: at the opening zoom (the whole
  // sequence in view, 20 rows of 1.5 s) and zoomed in. The pointer moves a
  // pixel at a time, as a hand does; the scale is the one the drag began on.
  void edgeDragFollowsThePointerAtEveryZoom_data() {
    QTest::addColumn<bool>("openingZoom");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("dx");
    QTest::newRow("whole sequence in view, last block 20 px shorter") << true << 19 << -20;
    QTest::newRow("whole sequence in view, middle block 9 px longer") << true << 9 << 9;
    QTest::newRow("whole sequence in view, first block 20 px longer") << true << 0 << 20;
    QTest::newRow("whole sequence in view, last block 37 px longer") << true << 19 << 37;
    QTest::newRow("zoomed in, middle block 40 px shorter") << false << 9 << -40;
  }
  void edgeDragFollowsThePointerAtEveryZoom() {
    QFETCH(bool, openingZoom);
    QFETCH(int, line);
    QFETCH(int, dx);
    CTimeline w(QList<int>(20, 1500));
    QVERIFY(w.OpenTimeline());
    w.Timeline()->SnapBox()->setChecked(false);
    const double end = 1500.0 * (line + 1);
    if (!openingZoom) w.View()->SetScale(TimelineScale{5, end - 1000});  // the edge 200 px in
    const TimelineScale began = w.View()->Scale();
    const double msPerPx = began.msPerPx;
    if (openingZoom) QVERIFY2(msPerPx > 20, qPrintable(QString::number(msPerPx)));  // 30 s in one lane
    const QPoint from(w.X(end), w.BlockY());
    const double grabbed = end - began.Ms(from.x());
    QTest::mousePress(w.Lane(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= std::abs(dx); ++step)
      QTest::mouseMove(w.Lane(), from + QPoint(dx > 0 ? step : -step, 0));
    QCOMPARE(w.View()->Scale().msPerPx, msPerPx);  // held through the drag
    QTest::mouseRelease(w.Lane(), Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    const double edge = began.Ms(from.x() + dx) + grabbed - 1500.0 * line;
    QList<int> expected(20, 1500);
    expected[line] = int(std::lround(edge / 20)) * 20;
    QVERIFY(std::abs(expected[line] - (1500 + dx * msPerPx)) <= 10 + msPerPx);  // as far as the pointer went
    QCOMPARE(w.StepTimes(), expected);
  }

  void edgesSnapToA120BpmGrid() {
    CTimeline w({500, 500, 500});
    QVERIFY(w.OpenTimeline());
    w.Axis(2);
    w.Timeline()->BpmBox()->setValue(120);
    QCOMPARE(StoredGrid(w.DbPath()), QStringLiteral("120,0"));
    w.Timeline()->FirstBeatBox()->setValue(250);
    QCOMPARE(StoredGrid(w.DbPath()), QStringLiteral("120,250"));
    w.Timeline()->FirstBeatBox()->setValue(0);

    w.Drag(500, 1011);  // beat at 1000
    QCOMPARE(w.StepTimes(), (QList<int>{1000, 500, 500}));
    w.Drag(1000, 1063, Qt::ShiftModifier);  // no snapping: 20 ms steps
    QCOMPARE(w.StepTimes(), (QList<int>{1060, 500, 500}));
    w.Timeline()->SnapBox()->setChecked(false);
    w.Drag(1060, 1487);
    QCOMPARE(w.StepTimes(), (QList<int>{1480, 500, 500}));
    w.Timeline()->SnapBox()->setChecked(true);
    w.Drag(1480, 1487);
    QCOMPARE(w.StepTimes(), (QList<int>{1500, 500, 500}));

    // Another file has its own grid (none); the first one's comes back with it.
    const QString other = w.dir.filePath("other.mdb");
    w.ui.fileAnswers.push_back({other});
    w.dlg->OnCommand(1040, Cmd::Button);  // 新建
    w.Timeline()->Poll();
    QCOMPARE(w.Timeline()->BpmBox()->text(), U("无"));
    QVERIFY(!w.View()->Grid());
    QCOMPARE(StoredGrid(other), QStringLiteral("<none>"));
    w.ui.fileAnswers.push_back({w.DbPath()});
    w.dlg->OnCommand(1038, Cmd::Button);  // 载入
    w.Timeline()->Poll();
    QCOMPARE(w.Timeline()->BpmBox()->value(), 120.0);
    QVERIFY(w.View()->Grid());
    // Cleared: the file keeps no grid.
    QTest::mouseClick(w.Timeline()->ClearGridButton(), Qt::LeftButton);
    QCOMPARE(StoredGrid(w.DbPath()), QString());
    QVERIFY(!w.View()->Grid());
    QVERIFY(w.ui.messages.isEmpty());
  }

  // Tapping on the beat while the music plays gives the tempo and puts the
  // first beat where the taps fall.
  void tapsSetTheGrid() {
    CTimeline w;
    QVERIFY(w.OpenTimeline());
    w.PlayMedia();
    for (int i = 0; i < 4; ++i) {
      w.fake->SetPosition(1, 10130 + 600 * i);
      w.Timeline()->Tap(1000 + 600 * i);
    }
    QCOMPARE(w.Timeline()->BpmBox()->value(), 100.0);
    QCOMPARE(w.Timeline()->FirstBeatBox()->value(), 530);  // 10130 mod 600
    QCOMPARE(StoredGrid(w.DbPath()), QStringLiteral("100,530"));
  }

  // The lanes take the focus; the keys select, retime, and zoom; assistive
  // technology hears the selected block's line, start and step time.
  void keyboardAndAccessibility() {
    CTimeline w({500, 130, 1000});
    QVERIFY(w.OpenTimeline());
    CBlockLane* lane = w.Lane();
    QVERIFY(lane->focusPolicy() & Qt::TabFocus);
    QVERIFY(w.View()->WaveLane()->focusPolicy() & Qt::TabFocus);
    lane->setFocus();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(lane);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), U("动作块：没有选中的行"));
    QVERIFY(a->text(QAccessible::Description).contains(U("拖动")));
    QTest::keyClick(lane, Qt::Key_Right);
    QCOMPARE(w.List()->GetSelectionMark(), 0);
    QTest::keyClick(lane, Qt::Key_Right);
    QCOMPARE(w.List()->GetSelectionMark(), 1);
    QCOMPARE(w.dlg->m_nInterval, 130);  // loaded as a click loads it
    QCOMPARE(a->text(QAccessible::Name), U("动作块：第2行，开始 0.50 秒，步进时间 130 毫秒"));
    QTest::keyClick(lane, Qt::Key_BracketRight);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 140, 1000}));
    QTRY_COMPARE(a->text(QAccessible::Name), U("动作块：第2行，开始 0.50 秒，步进时间 140 毫秒"));
    QTest::keyClick(lane, Qt::Key_BracketLeft);
    QTest::keyClick(lane, Qt::Key_BracketLeft);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 120, 1000}));
    QTest::keyClick(lane, Qt::Key_End);
    QCOMPARE(w.List()->GetSelectionMark(), 2);
    QTRY_COMPARE(a->text(QAccessible::Name), U("动作块：第3行，开始 0.62 秒，步进时间 1000 毫秒"));
    QCOMPARE(w.Timeline()->InfoLabel()->text(), U("第3行：开始 0.62 秒，步进时间 1000 ms，总时间 3000 ms"));

    const double before = w.View()->Scale().msPerPx;
    QTest::keyClick(lane, Qt::Key_Plus);
    QVERIFY(w.View()->Scale().msPerPx < before);
    QTest::keyClick(lane, Qt::Key_Minus);
    QCOMPARE(w.View()->Scale().msPerPx, before);
    // Ctrl and the wheel zoom too; the wheel alone scrolls.
    w.Axis(5);
    QWheelEvent in(QPointF(100, 10), lane->mapToGlobal(QPointF(100, 10)), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lane, &in);
    QCOMPARE(w.View()->Scale().msPerPx, 4.0);
    QCOMPARE(w.View()->Scale().Ms(100), 500.0);  // the pointer keeps its time
    QWheelEvent scroll(QPointF(100, 10), lane->mapToGlobal(QPointF(100, 10)), {}, QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lane, &scroll);
    QVERIFY(w.View()->Scale().leftMs > 100);
    QVERIFY(w.ui.messages.isEmpty());
  }

  // While the media plays, the playhead is at its position, and the view
  // follows it unless the operator scrolled away.
  void playheadFollowsTheMedia() {
    CTimeline w;
    QVERIFY(w.OpenTimeline());
    w.Timeline()->Poll();
    QCOMPARE(w.View()->Playhead(), std::optional<qint64>());
    QVERIFY(w.View()->WaveNote().contains(U("没有打开媒体文件")));
    w.PlayMedia();
    w.Axis(10);
    w.fake->Advance(3000);
    w.Timeline()->Poll();
    QCOMPARE(w.View()->Playhead(), std::optional<qint64>(3000));
    const int width = w.View()->LaneWidth();
    w.fake->Advance(width * 10);  // past the right edge
    w.Timeline()->Poll();
    const double x = w.View()->Scale().X(double(*w.View()->Playhead()));
    QVERIFY(x >= 0 && x <= width);
    w.View()->ScrollByOperator(-width * 3);  // the operator looks elsewhere
    QVERIFY(!w.View()->Following());
    const double left = w.View()->Scale().leftMs;
    w.fake->Advance(2000);
    w.Timeline()->Poll();
    QCOMPARE(w.View()->Scale().leftMs, left);
  }

  // During automatic playback the row being sent is marked: the row read
  // last, while the list already highlights the next.
  void rowBeingSentIsMarked() {
    CTimeline w({2000, 2000, 2000});
    QVERIFY(w.OpenTimeline());
    QSignalSpy sent(&w.dlg->m_playback->Engine(), &CPlaybackEngine::RowSent);
    w.List()->SetSelectionMark(1);
    w.dlg->OnCommand(1041, Cmd::Button);
    QTRY_VERIFY(!sent.isEmpty());
    // The window hears of the row through its event loop, a moment after the engine sent it.
    QTRY_VERIFY((w.Timeline()->Poll(), w.View()->SendingRow() == 1));
    QCOMPARE(w.View()->Selected(), 2);
    QVERIFY(w.Timeline()->InfoLabel()->text().contains(U("正在发送第2行")));
    w.dlg->OnCommand(1041, Cmd::Button);
    w.Timeline()->Poll();
    QCOMPARE(w.View()->SendingRow(), -1);
  }

  // The latency set in the timeline is kept in config.ini in a section of its
  // own, read at start-up, and delays the music's start by that much: a real
  // medium (made with ffmpeg) starts moving 150 ms after the first row's end
  // byte reaches the board (the pseudo-terminal read at the line's rate).
  void latencyDelaysTheMusic() {
    CTimeline w({120, 120});
    QVERIFY(w.OpenTimeline());
    const QByteArray configBefore = ReadRaw(w.Path("config.ini"));
    w.Timeline()->LatencyBox()->setValue(150);
    QCOMPARE(w.dlg->m_playback->MediaLatency(), 150);
    CIniFile ini;
    ini.SetFileName(w.Path("config.ini"));
    QCOMPARE(ini.GetString(U("音乐延迟"), U("毫秒"), {}), QStringLiteral("150"));
    QVERIFY(ReadRaw(w.Path("config.ini")).startsWith(configBefore));  // the channels untouched

    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's medium, is not installed: ") +
                        InstallTestPackagesHint());
    CTimeline again({120, 120});
    again.options.configDir = w.dir.path();
    again.options.mediaFactory = nullptr;  // the real player
    QVERIFY(again.Start());
    QCOMPARE(again.dlg->m_playback->MediaLatency(), 150);
    const QString song = again.Path("song.mp3");
    QVERIFY(MakeToneMp3(song, 3));
    again.ui.fileAnswers.push_back({song});
    again.dlg->OnCommand(1113, Cmd::Button);
    again.List()->SetSelectionMark(0);
    again.pty.Drain();
    CLineWatch line(again.pty.MasterFd(), 9600);
    CMediaStartWatch music;
    CPelmoraDlg* dlg = again.dlg.get();
    const auto position = [dlg]() -> qint64 {
      return dlg->m_wMediaDevice ? qint64(dlg->m_media->StatusPosition(dlg->m_wMediaDevice)) : -1;
    };
    again.dlg->OnCommand(1041, Cmd::Button);
    music.Sample(position, [&] { return !line.EndsNs().empty() && music.LastPosition() > 400; });
    again.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(!line.EndsNs().empty());
    // (From the first row on: before it the medium moved a little, silenced,
    // to learn how long it takes to start.)
    const qint64 started = music.StartNs(0, 400, line.EndsNs().front());
    QVERIFY2(started > 0, "the medium never moved");
    const double ms = (started - line.EndsNs().front()) / 1e6;
    qInfo("the medium started %.1f ms after the first row's end byte", ms);
    QVERIFY2(qAbs(ms - 150) <= 5, qPrintable(QStringLiteral("started %1 ms after the first row").arg(ms)));
  }

  // The right edge of a block is a handle 9 px wide: over it the pointer
  // takes the resize cursor and the handle lights up; a press there drags.
  void edgeHandleWidthAndCursor_data() {
    QTest::addColumn<int>("offset");  // px from the edge of block 1 (at 500 ms)
    QTest::addColumn<bool>("onHandle");
    for (int d : {-4, -3, 0, 3, 4}) QTest::addRow("%d px", d) << d << true;
    for (int d : {-6, 6}) QTest::addRow("%d px", d) << d << false;
  }
  void edgeHandleWidthAndCursor() {
    QFETCH(int, offset);
    QFETCH(bool, onHandle);
    CTimeline w({500, 500, 500});
    QVERIFY(w.OpenTimeline());
    w.Axis(2);
    const int edge = w.X(500), y = w.BlockY();
    const QPoint probe(edge - 2, CBlockLane::kMarkStrip + 6);  // inside the handle, clear of the number
    QTest::mouseMove(w.Lane(), QPoint(edge - 40, y));
    QCOMPARE(w.Lane()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(w.Lane()->HoveredEdge(), -1);
    const QColor plain = w.LanePixel(probe.x(), probe.y());
    QTest::mouseMove(w.Lane(), QPoint(edge + offset, y));
    QCOMPARE(w.Lane()->cursor().shape(), onHandle ? Qt::SizeHorCursor : Qt::ArrowCursor);
    QCOMPARE(w.Lane()->HoveredEdge(), onHandle ? 0 : -1);
    QCOMPARE(w.LanePixel(probe.x(), probe.y()) != plain, onHandle);
    // Leaving the lane puts the handle out.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.Lane(), &leave);
    QCOMPARE(w.Lane()->HoveredEdge(), -1);
    QCOMPARE(w.LanePixel(probe.x(), probe.y()), plain);
    // A press where the handle lit up drags that edge.
    QTest::mouseMove(w.Lane(), QPoint(edge + offset, y));
    QTest::mousePress(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + offset, y));
    QCOMPARE(w.View()->DraggedLine(), onHandle ? 0 : -1);
    QTest::mouseRelease(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + offset, y));
    QCOMPARE(w.StepTimes(), (QList<int>{500, 500, 500}));
  }

  // Ctrl and the wheel zoom in and out around the pointer, on either lane:
  // the time under it stays under it.
  void wheelZoomKeepsThePointersTime_data() {
    QTest::addColumn<bool>("onWave");
    QTest::addColumn<double>("atFraction");  // of the lane's width
    QTest::addColumn<int>("notches");        // positive: in
    for (bool wave : {false, true})
      for (double at : {0.05, 0.5, 0.9})
        for (int n : {1, -1, 2})
          QTest::addRow("%s at %.2f, %d", wave ? "wave" : "blocks", at, n) << wave << at << n;
  }
  void wheelZoomKeepsThePointersTime() {
    QFETCH(bool, onWave);
    QFETCH(double, atFraction);
    QFETCH(int, notches);
    CTimeline w(QList<int>(40, 1000));
    QVERIFY(w.OpenTimeline());
    QWidget* lane = onWave ? static_cast<QWidget*>(w.View()->WaveLane()) : w.Lane();
    w.View()->SetScale(TimelineScale{10, 12000});
    const QPointF at(std::round(w.View()->LaneWidth() * atFraction), 10);
    const double before = w.View()->Scale().Ms(at.x()), perPx = w.View()->Scale().msPerPx;
    QWheelEvent wheel(at, lane->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(lane, &wheel);
    QVERIFY(notches > 0 ? w.View()->Scale().msPerPx < perPx : w.View()->Scale().msPerPx > perPx);
    QVERIFY2(std::abs(w.View()->Scale().Ms(at.x()) - before) < 0.01,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(w.View()->Scale().Ms(at.x()))));
  }

  // + and - zoom around the selected block's middle, before the playhead;
  // a selected block out of sight is brought into sight.
  void keysZoomAroundTheSelectedBlock() {
    CTimeline w(QList<int>(40, 1000));
    QVERIFY(w.OpenTimeline());
    w.PlayheadAt(7000);  // in sight, left of the block
    w.List()->SetSelectionMark(10);  // 10 000 .. 11 000
    w.Timeline()->SelectionChanged();
    w.View()->SetScale(TimelineScale{10, 6000});
    const double x = w.View()->Scale().X(10500);
    w.Lane()->setFocus();
    QTest::keyClick(w.Lane(), Qt::Key_Plus);
    QVERIFY(w.View()->Scale().msPerPx < 10);
    QVERIFY(std::abs(w.View()->Scale().X(10500) - x) < 0.01);
    QTest::keyClick(w.Lane(), Qt::Key_Minus);
    QVERIFY(std::abs(w.View()->Scale().X(10500) - x) < 0.01);

    w.View()->SetScale(TimelineScale{5, 25000});  // block 11 far to the left
    QTest::keyClick(w.Lane(), Qt::Key_Plus);
    const double now = w.View()->Scale().X(10500);
    QVERIFY2(now >= 0 && now <= w.View()->LaneWidth(), qPrintable(QString::number(now)));
    QVERIFY(w.View()->Scale().msPerPx < 5);
  }

  // Every line selected in the record list is lit on the timeline, the mark
  // (the line clicked last) in its own colour.
  void everySelectedLineIsLit() {
    CTimeline w({500, 500, 500, 500});
    QVERIFY(w.OpenTimeline());
    w.Axis(4);
    w.List()->SelectLines({0, 2, 3}, 2);
    QTRY_COMPARE(w.View()->SelectedLines(), (std::vector<int>{0, 2, 3}));
    QCOMPARE(w.View()->Selected(), 2);
    auto colourOf = [&](int line) { return w.LanePixel(w.X(500 * line + 40), CBlockLane::kMarkStrip + 6); };
    const QColor also = colourOf(0);
    QCOMPARE(colourOf(3), also);
    QVERIFY(colourOf(1) != also);  // not selected
    QVERIFY(colourOf(2) != also);  // the mark
    QVERIFY(colourOf(2) != colourOf(1));
    // One line clicked: the others go out.
    QTest::mouseClick(w.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(w.X(650), w.BlockY()));
    QTRY_COMPARE(w.View()->SelectedLines(), (std::vector<int>{1}));
    QVERIFY(colourOf(0) != also);
  }

  // "在播放头添加": the sliders' pose as a row whose move ends at the playhead
  // (on the next beat while snapping), taking the start of the row it
  // falls in; that row keeps the rest of its block, so no other row moves.
  // One undo step takes the file back to exactly the rows before.
  void addAtPlayheadSplitsTheRow_data() {
    QTest::addColumn<qint64>("playhead");
    QTest::addColumn<double>("bpm");  // 0: no grid
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QList<int>>("stepTimes");  // empty: nothing added
    QTest::addColumn<int>("line");              // the new line
    QTest::addColumn<int>("endMs");
    QTest::addColumn<QString>("words");
    const QList<int> same;
    QTest::addRow("inside row 2") << qint64(720) << 0.0 << true << QList<int>{500, 220, 280, 500} << 1 << 720
                                  << U("已添加第2行，在 0.72 秒到位。");
    QTest::addRow("to 20 ms") << qint64(727) << 0.0 << true << QList<int>{500, 220, 280, 500} << 1 << 720 << QString();
    QTest::addRow("on the beat") << qint64(1130) << 100.0 << true << QList<int>{500, 500, 200, 300} << 2 << 1200
                                 << QString();
    QTest::addRow("the next beat, not the nearest")
        << qint64(1230) << 100.0 << true << QList<int>{500, 500, 500, 300} << 3 << 1800 << QString();
    QTest::addRow("snapping off") << qint64(1130) << 100.0 << false << QList<int>{500, 500, 140, 360} << 2 << 1140
                                  << QString();
    QTest::addRow("first row") << qint64(380) << 0.0 << true << QList<int>{380, 120, 500, 500} << 0 << 380 << QString();
    QTest::addRow("after the last") << qint64(2300) << 0.0 << true << QList<int>{500, 500, 500, 800} << 3 << 2300
                                    << QString();
    QTest::addRow("too short") << qint64(1050) << 0.0 << true << same << -1 << 1060
                               << U("不能在 1.06 秒添加：分开后有一段短于 120 毫秒。");
    QTest::addRow("on a boundary") << qint64(1000) << 0.0 << true << same << -1 << 1000 << QString();
    QTest::addRow("too long") << qint64(8000) << 0.0 << true << same << -1 << 8000
                              << U("不能在 8.00 秒添加：新的一行会长于 5000 毫秒。");
  }
  void addAtPlayheadSplitsTheRow() {
    QFETCH(qint64, playhead);
    QFETCH(double, bpm);
    QFETCH(bool, snap);
    QFETCH(QList<int>, stepTimes);
    QFETCH(int, line);
    QFETCH(int, endMs);
    QFETCH(QString, words);
    CTimeline w({500, 500, 500});
    QVERIFY(w.OpenTimeline());
    if (bpm > 0) w.Timeline()->BpmBox()->setValue(bpm);
    w.Timeline()->SnapBox()->setChecked(snap);
    const QStringList before = StoredRows(w.DbPath());
    const QList<QList<int>> posesBefore = PoseRows(w.DbPath());
    w.PlayheadAt(playhead);
    for (int k = 0; k < 16; ++k) w.dlg->m_sliderCh[size_t(k)]->setValue(30 + 10 * k);
    QTest::mouseClick(w.Timeline()->AddAtPlayheadButton(), Qt::LeftButton);
    if (!words.isEmpty()) QCOMPARE(w.Timeline()->InfoLabel()->text(), words);
    if (stepTimes.isEmpty()) {
      QCOMPARE(StoredRows(w.DbPath()), before);
      QVERIFY(w.ui.messages.isEmpty());
      return;
    }
    QCOMPARE(w.StepTimes(), stepTimes);
    // The new row: the sliders' pose, its media time where its move ends.
    const QList<QList<int>> poses = PoseRows(w.DbPath());
    for (int k = 0; k < 16; ++k) QCOMPARE(poses[line][k + 1], 30 + 10 * k);
    QCOMPARE(ColumnValues(w.DbPath(), U("总时间"))[line], endMs);
    QCOMPARE(w.View()->Blocks().End(line), qint64(endMs));
    // Every other row keeps its pose; the blocks after the new one do not move.
    QList<QList<int>> others = poses;
    others.removeAt(line);
    for (int i = 0; i < others.size(); ++i) QCOMPARE(others[i].mid(1), posesBefore[i].mid(1));
    for (int i = line + 1; i < w.View()->Blocks().Count(); ++i)
      QCOMPARE(w.View()->Blocks().End(i), qint64(500 * i));
    QCOMPARE(w.List()->GetSelectionMark(), line);
    QCOMPARE(w.List()->GetItemCount(), 4);

    const QStringList after = StoredRows(w.DbPath());
    QAction* undo = w.dlg->MenuAction(ID_EDIT_UNDO);
    undo->trigger();
    QCOMPARE(StoredRows(w.DbPath()), before);
    QVERIFY(!undo->isEnabled());  // one step
    QTRY_COMPARE(w.View()->Blocks().Count(), 3);
    w.dlg->MenuAction(ID_EDIT_REDO)->trigger();
    QCOMPARE(StoredRows(w.DbPath()), after);
    QVERIFY(w.ui.messages.isEmpty());
  }

  // The A key does what the button does; without a medium started there is
  // no playhead, and the bar says so.
  void addAtPlayheadByKeyAndWithoutMedium() {
    CTimeline w({500, 500, 500});
    QVERIFY(w.OpenTimeline());
    const QStringList before = StoredRows(w.DbPath());
    w.Lane()->setFocus();
    QTest::keyClick(w.Lane(), Qt::Key_A);
    QCOMPARE(w.Timeline()->InfoLabel()->text(), U("没有播放头：请先播放音乐，或在波形上单击选一个位置。"));
    QCOMPARE(StoredRows(w.DbPath()), before);
    w.PlayheadAt(1250);
    w.Lane()->setFocus();
    QTest::keyClick(w.Lane(), Qt::Key_A);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 500, 260, 240}));
    QVERIFY(!w.Timeline()->AddAtPlayheadButton()->accessibleDescription().isEmpty());
    QVERIFY(w.Timeline()->AddAtPlayheadButton()->focusPolicy() & Qt::TabFocus);
  }

  // The window keeps its size in config.ini and comes back with it.
  void sizeIsRemembered() {
    CTimeline w;
    QVERIFY(w.OpenTimeline());
    w.Timeline()->resize(700, 280);
    QStringEncoder gbk("GBK");
    const QByteArray width = gbk.encode(U("宽度=700"));
    QTRY_VERIFY(ReadRaw(w.Path("config.ini")).contains(width));
    w.Timeline()->close();

    CTimeline again;
    again.options.configDir = w.dir.path();
    QVERIFY(again.OpenTimeline());
    QCOMPARE(again.Timeline()->size(), QSize(700, 280));
  }
};

QTEST_MAIN(TestTimelineWindow)
#include "tst_timeline_window.moc"
