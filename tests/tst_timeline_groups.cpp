// Groups of rows on the timeline window of a whole main window: blocks
// selected with Ctrl, Shift and a band, the selection being the record
// list's; a group moved by a drag and by Alt+Left/Right (the row before it
// takes up the distance, stopping at 120 with the reason on the bar, to the
// next beat on a grid); a group stretched by the dialog and by its right
// edge; a group deleted, copied and pasted from the rows lane. Each change is
// checked in the SQLite file and is one undo step back to the exact rows.
#include "app/PelmoraDlg.h"
#include "res/StringsEditor.h"
#include "res/StringsGroups.h"
#include "res/StringsTimeline.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/SequenceFile.h"
#include "support/TimelineWindow.h"
#include "timeline/GroupGestures.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// Row i: the given step time, "总时间" 1000 x (i + 1), channel 1 at 120 + i.
struct CGroupWindow : CTimelineTestWindow {
  explicit CGroupWindow(const QList<int>& stepTimes) : CTimelineTestWindow(Medium::Real) {
    MakeStepSequence(DbPath(), stepTimes);
  }
  bool Open() {
    if (!OpenTimeline()) return false;
    View()->SetScale(TimelineScale{5, 0});  // 5 ms a pixel from 0
    return true;
  }
  QPoint At(double ms) const { return {X(ms), BlockY()}; }
  QList<int> StepTimes() const { return ColumnValues(DbPath(), U("时间")); }
  void Click(double ms, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(Lane(), Qt::LeftButton, mods, At(ms));
  }
  void Drag(double fromMs, double toMs) {
    QTest::mousePress(Lane(), Qt::LeftButton, Qt::NoModifier, At(fromMs));
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(Lane(), At(fromMs + (toMs - fromMs) * step / 4));
    QTest::mouseRelease(Lane(), Qt::LeftButton, Qt::NoModifier, At(toMs));
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Lane(), Qt::Key(key), mods); }
  void Undo() { dlg->MenuAction(ID_EDIT_UNDO)->trigger(); }
  void Redo() { dlg->MenuAction(ID_EDIT_REDO)->trigger(); }
  QString Bar() const { return Timeline()->InfoLabel()->text(); }
};
}  // namespace

class TestTimelineGroups : public QObject {
  Q_OBJECT

 private slots:
  // One selection for both views: what the lane selects the list selects,
  // and the list's selection is drawn and described on the lane.
  void selectingSeveralBlocks() {
    CGroupWindow w({500, 500, 500, 500, 500, 500});
    QVERIFY(w.Open());
    w.Click(750);
    w.Click(1750, Qt::ControlModifier);
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{1, 3}));
    QCOMPARE(w.List()->GetSelectionMark(), 3);
    QCOMPARE(w.View()->SelectedLines(), (std::vector<int>{1, 3}));
    w.Click(750, Qt::ControlModifier);  // out again
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{3}));
    w.Click(2750, Qt::ShiftModifier);  // from the anchor, line 3
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{3, 4, 5}));
    w.Key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{3, 4}));
    QCOMPARE(w.List()->GetSelectionMark(), 4);
    // The lane says how many rows are selected.
    QVERIFY(w.Lane()->accessibleDescription().contains(Str::T(Str::kGroupMeaning).arg(2).arg(4).arg(5)));
    // A band from the empty space after the last block back into line 2.
    w.Drag(3200, 1100);
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{2, 3, 4, 5}));
    QCOMPARE(w.List()->GetSelectionMark(), 2);
    // A band from a block that is not selected.
    w.Drag(250, 600);
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{0, 1}));
    // The group's span is drawn over its blocks; a single row has none.
    auto pixel = [&w](double ms) { return w.Lane()->grab().toImage().pixelColor(w.X(ms), CBlockLane::kMarkStrip + 1); };
    const QColor span = pixel(600);
    w.List()->SelectLines({1, 2}, 1);
    QCOMPARE(pixel(1250), span);
    w.Key(Qt::Key_Right);  // the keys of one row still work
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{2}));
    QVERIFY(pixel(1250) != span);
    QVERIFY(!w.Lane()->accessibleDescription().contains(u'\n'));
    QVERIFY(w.ui.messages.isEmpty());
  }

  // The group keeps its step times; the row before takes up the distance.
  void movingAGroup() {
    CGroupWindow w({500, 500, 500, 500, 500});
    QVERIFY(w.Open());
    const QStringList before = StoredRows(w.DbPath());
    w.List()->SelectLines({2, 3}, 2);
    QTRY_COMPARE(w.View()->SelectedLines(), (std::vector<int>{2, 3}));
    w.Drag(1250, 1553);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 800, 500, 500, 500}));
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{2, 3}));  // still the group
    QCOMPARE(w.Bar(), Str::T(Str::kGroupMoved).arg(2).arg(QStringLiteral("1.30")));
    w.Key(Qt::Key_Right, Qt::AltModifier);
    w.Key(Qt::Key_Left, Qt::AltModifier);
    w.Key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 780, 500, 500, 500}));
    w.Undo();
    w.Undo();
    w.Undo();
    QCOMPARE(w.StepTimes(), (QList<int>{500, 800, 500, 500, 500}));
    w.Undo();  // the drag: one step
    QCOMPARE(StoredRows(w.DbPath()), before);
    w.Redo();
    QCOMPARE(w.StepTimes(), (QList<int>{500, 800, 500, 500, 500}));
    w.Undo();

    // Escape drops a drag: nothing changes.
    w.List()->SelectLines({2, 3}, 2);
    QTest::mousePress(w.Lane(), Qt::LeftButton, Qt::NoModifier, w.At(1250));
    QTest::mouseMove(w.Lane(), w.At(1600));
    QTest::mouseMove(w.Lane(), w.At(1900));
    QCOMPARE(w.View()->Blocks().Start(2), qint64(1660));  // the preview, on the 20 ms grid
    QTest::keyClick(w.Lane(), Qt::Key_Escape);
    QTest::mouseRelease(w.Lane(), Qt::LeftButton, Qt::NoModifier, w.At(1900));
    QCOMPARE(StoredRows(w.DbPath()), before);
    QCOMPARE(w.View()->Blocks().Start(2), qint64(1000));

    // Far earlier: the row before stops at 120 and the bar says why.
    w.List()->SelectLines({2, 3}, 2);
    w.Drag(1250, 100);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 120, 500, 500, 500}));
    QCOMPARE(w.Bar(), Str::T(Str::kGroupMoveShortest).arg(2));
    w.Undo();
    // On a 120 BPM grid a key moves the group to the next beat.
    w.Timeline()->BpmBox()->setValue(120);
    w.List()->SelectLines({2, 3}, 2);
    w.Key(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 1000, 500, 500, 500}));
    // The first row has nothing before it to take up a move.
    w.List()->SelectLines({0, 1}, 0);
    w.Key(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(w.StepTimes(), (QList<int>{500, 1000, 500, 500, 500}));
    QCOMPARE(w.Bar(), Str::T(Str::kGroupNoRowBefore));
    QVERIFY(w.ui.messages.isEmpty());
  }

  // 150 %: every step time scaled, 4000 held at 5000; then squeezed to the
  // floor: every row at 120, none below. Each one undo step back to the
  // exact rows in the file.
  // At the opening zoom (the whole sequence in view, as the content grows):
  // a group dragged a pixel at a time moves as far as the pointer did, the
  // scale held through the drag.
  void groupDragAtTheOpeningZoomFollowsThePointer() {
    CGroupWindow w(QList<int>(20, 1500));
    QVERIFY(w.OpenTimeline());
    w.Timeline()->SnapBox()->setChecked(false);
    w.List()->SelectLines({9, 10}, 9);
    QTRY_COMPARE(w.View()->SelectedLines(), (std::vector<int>{9, 10}));
    const double msPerPx = w.View()->Scale().msPerPx;
    const QPoint from = w.At(1500.0 * 9 + 750);
    const int dx = 9;
    QTest::mousePress(w.Lane(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= dx; ++step) QTest::mouseMove(w.Lane(), from + QPoint(step, 0));
    QCOMPARE(w.View()->Scale().msPerPx, msPerPx);
    QTest::mouseRelease(w.Lane(), Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    const QList<int> after = w.StepTimes();
    QVERIFY2(std::abs(after[8] - (1500 + dx * msPerPx)) <= 20, qPrintable(QString::number(after[8])));
    QCOMPARE(after.mid(9), QList<int>(11, 1500));
  }

  void stretchingAGroup() {
    CGroupWindow w({400, 1000, 240, 4000, 500});
    QVERIFY(w.Open());
    const QStringList before = StoredRows(w.DbPath());
    w.List()->SelectLines({0, 1, 2, 3}, 0);
    int percent = 150;
    w.ui.onModal = [&percent](QDialog& d) {
      d.findChild<QSpinBox*>(QStringLiteral("stretchPercent"))->setValue(percent);
      return int(QDialog::Accepted);
    };
    QPushButton* stretch = w.Timeline()->findChild<QPushButton*>(QStringLiteral("stretchGroup"));
    QVERIFY(stretch);
    QVERIFY(!stretch->accessibleDescription().isEmpty());
    stretch->click();
    QCOMPARE(w.StepTimes(), (QList<int>{600, 1500, 360, 5000, 500}));
    QCOMPARE(w.Bar(), Str::T(Str::kGroupLongest));
    const QStringList stretched = StoredRows(w.DbPath());
    percent = 2;
    stretch->click();
    QCOMPARE(w.StepTimes(), (QList<int>{120, 120, 120, 120, 500}));
    QCOMPARE(w.Bar(), Str::T(Str::kGroupShortest));
    w.Undo();
    QCOMPARE(StoredRows(w.DbPath()), stretched);
    w.Undo();
    QCOMPARE(StoredRows(w.DbPath()), before);
    QVERIFY(!w.dlg->MenuAction(ID_EDIT_UNDO)->isEnabled());
    w.Redo();
    QCOMPARE(StoredRows(w.DbPath()), stretched);
    w.Undo();

    // The group's right edge dragged: the rows scaled alike to end there.
    w.List()->SelectLines({1, 2}, 1);
    QTRY_COMPARE(w.View()->SelectedLines(), (std::vector<int>{1, 2}));
    w.Drag(1640, 2900);  // the group ends at 400 + 1000 + 240
    QCOMPARE(w.StepTimes(), (QList<int>{400, 2020, 480, 4000, 500}));
    w.Undo();
    // Alt+Shift+Right: the end one 20 ms step later, the rows scaled alike.
    w.Key(Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(w.StepTimes(), (QList<int>{400, 1020, 240, 4000, 500}));
    w.Undo();
    QCOMPARE(StoredRows(w.DbPath()), before);
    QVERIFY(w.ui.messages.isEmpty());
  }

  // Delete, Ctrl+C and Ctrl+V on the rows lane: the record list's commands,
  // in the clipboard format of the editing commands, each one undo step.
  void deleteCopyPasteAGroup() {
    CGroupWindow w({200, 210, 220, 230, 240});
    QVERIFY(w.Open());
    const QStringList before = StoredRows(w.DbPath());
    w.List()->SelectLines({1, 2}, 1);
    w.Lane()->setFocus();
    w.Key(Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 2);
    QCOMPARE(copied[0].section(u'\t', 0, 1), QStringLiteral("210\t121"));
    QCOMPARE(copied[1].section(u'\t', 0, 1), QStringLiteral("220\t122"));

    w.Key(Qt::Key_Delete);  // after the question, answered OK
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, Str::T(Str::kConfirmDeleteLines).arg(2));
    QCOMPARE(w.StepTimes(), (QList<int>{200, 230, 240}));
    QTRY_COMPARE(w.View()->Blocks().Count(), 3);

    w.List()->SelectLines({2}, 2);
    w.Key(Qt::Key_V, Qt::ControlModifier);  // after the marked line
    QCOMPARE(w.StepTimes(), (QList<int>{200, 230, 240, 210, 220}));
    QTRY_COMPARE(w.View()->Blocks().Count(), 5);
    w.Undo();
    QCOMPARE(w.StepTimes(), (QList<int>{200, 230, 240}));
    w.Undo();
    QCOMPARE(StoredRows(w.DbPath()), before);
  }
};

QTEST_MAIN(TestTimelineGroups)
#include "tst_timeline_groups.moc"
