// Choosing a row's ease on the timeline, on a whole main window: a block's
// context menu and E on the selected block offer the five eases, act on every
// selected line, write the rows' eases into the file as one step of the edit
// history; the block shows its ease in a tooltip, to assistive technology and
// as a glyph; a row whose ease the line cannot carry is hatched and says how
// far from the curve it stays.
#include "app/PelmoraDlg.h"
#include "res/StringsEase.h"
#include "res/Templates.h"
#include "sequence/EaseStore.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/SequenceFile.h"
#include "support/TimelineWindow.h"
#include "timeline/EaseMenu.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// Row i: step time 500 (120 for the last when `fastLast`), "总时间"
// 1000 x (i + 1), channel 1 at 120 + 30 i (every channel moving for the fast one).
struct CEaseWindow : CTimelineTestWindow {
  explicit CEaseWindow(int rows = 3, bool fastLast = false) : CTimelineTestWindow(Medium::Real) {
    QList<int> stepTimes(rows, 500);
    if (fastLast && rows > 0) stepTimes.last() = 120;
    MakeSequenceOf(
        DbPath(), stepTimes, [](int i) { return 1000 * (i + 1); },
        [rows, fastLast](int i, int k) { return k == 0 || (fastLast && i == rows - 1) ? 120 + 30 * i : 125; });
  }
  QList<int> Eases() const {
    QList<int> out;
    for (Ease e : g_recordset.Eases()) out << int(e);
    return out;
  }
};

// Chooses the menu item `text` of the popup menu once it is open; records the
// items it offered and which was checked.
struct CMenuChoice {
  QStringList offered;
  QString checked;
  void Arm(const QString& text) {
    QTimer::singleShot(0, [this, text] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      for (QAction* a : menu->actions()) {
        offered << a->text();
        if (a->isChecked()) checked = a->text();
      }
      for (QAction* a : menu->actions())
        if (a->text() == text) a->trigger();
      menu->close();
    });
  }
};

}  // namespace

class TestTimelineEase : public QObject {
  Q_OBJECT
 private slots:
  void theKeyOpensTheEasesOfTheSelectedBlock();
  void theContextMenuActsOnEverySelectedLine();
  void aBlockSaysItsEaseAndACoarseOneIsMarked();
};

void TestTimelineEase::theKeyOpensTheEasesOfTheSelectedBlock() {
  CEaseWindow w;
  QVERIFY(w.OpenTimeline());
  w.View()->SelectBlock(1);
  CMenuChoice choice;
  choice.Arm(EaseName(Ease::InOut));
  w.Lane()->setFocus();
  QTest::keyClick(w.Lane(), Qt::Key_E);
  QCOMPARE(choice.offered.size(), kEaseCount);
  for (int e = 0; e < kEaseCount; ++e) QCOMPARE(choice.offered[e], EaseName(Ease(e)));
  QCOMPARE(choice.checked, EaseName(Ease::Linear));
  QCOMPARE(w.Eases(), (QList<int>{0, 3, 0}));
  QTRY_COMPARE(w.View()->Blocks().Row(1).ease, Ease::InOut);
  QVERIFY(!w.View()->SelectionText().isEmpty());
  QVERIFY(w.View()->SelectionText().contains(EaseName(Ease::InOut)));
  QVERIFY(w.Lane()->accessibleName().contains(EaseName(Ease::InOut)));

  QAction* undo = w.dlg->MenuAction(ID_EDIT_UNDO);
  undo->trigger();
  QCOMPARE(w.Eases(), (QList<int>{0, 0, 0}));
  QVERIFY(!undo->isEnabled());  // one choice, one step
  QTRY_COMPARE(w.View()->Blocks().Row(1).ease, Ease::Linear);
  w.dlg->MenuAction(ID_EDIT_REDO)->trigger();
  QCOMPARE(w.Eases(), (QList<int>{0, 3, 0}));
}

void TestTimelineEase::theContextMenuActsOnEverySelectedLine() {
  CEaseWindow w(4);
  QVERIFY(w.OpenTimeline());
  w.View()->SetScale(TimelineScale{5, 0});
  w.dlg->m_listRecords->SelectLines({0, 2}, 2);
  w.View()->SetSelectedLines(w.dlg->m_listRecords->SelectedLines());
  CMenuChoice choice;
  choice.Arm(EaseName(Ease::Out));
  // On a selected block: every selected line.
  const QPoint at(w.X(250), w.BlockY());
  QContextMenuEvent onFirst(QContextMenuEvent::Mouse, at, w.Lane()->mapToGlobal(at));
  QApplication::sendEvent(w.Lane(), &onFirst);
  QCOMPARE(w.Eases(), (QList<int>{2, 0, 2, 0}));
  // On a block not selected: that line alone.
  CMenuChoice other;
  other.Arm(EaseName(Ease::HoldJump));
  const QPoint at4(w.X(1750), w.BlockY());
  QContextMenuEvent onFourth(QContextMenuEvent::Mouse, at4, w.Lane()->mapToGlobal(at4));
  QApplication::sendEvent(w.Lane(), &onFourth);
  QCOMPARE(w.Eases(), (QList<int>{2, 0, 2, 4}));
  // Linear again: the entries go, the table stays; "DataTable" as made.
  w.dlg->MenuAction(ID_EDIT_UNDO)->trigger();
  w.dlg->MenuAction(ID_EDIT_UNDO)->trigger();
  QCOMPARE(w.Eases(), (QList<int>{0, 0, 0, 0}));
}

void TestTimelineEase::aBlockSaysItsEaseAndACoarseOneIsMarked() {
  CEaseWindow w(3, true);  // the last row moves 16 channels in 120 ms: no sub-move fits the line
  QVERIFY(w.OpenTimeline());
  w.View()->SetScale(TimelineScale{2, 0});
  w.dlg->m_edits->FollowRowChange(w.dlg->m_edits->History().SetEases({1, 2}, Ease::In));
  QTRY_COMPARE(w.View()->Blocks().Row(2).ease, Ease::In);
  const TimelineRow eased = w.View()->Blocks().Row(1);
  const TimelineRow coarse = w.View()->Blocks().Row(2);
  QVERIFY(!eased.coarse);
  QVERIFY(coarse.coarse);
  QVERIFY(coarse.largestError > 2);
  QVERIFY(EaseTip(eased).contains(EaseName(Ease::In)));
  QCOMPARE(EaseTip(eased), Str::T(Str::kEaseTip).arg(EaseName(Ease::In)));  // no coarse warning
  const QString tip = EaseTip(coarse);
  QVERIFY(tip.contains(Str::T(Str::kEaseCoarseTip).arg(QString::number(coarse.largestError, 'f', 1))));
  QVERIFY(EaseTip(w.View()->Blocks().Row(0)).isEmpty());
  // The hatch at the foot of the coarse block is in the mark colour; the eased one's foot is not.
  const QImage lane = w.Lane()->grab().toImage();
  const int foot = w.Lane()->height() - 6;
  auto redAt = [&](double ms) {
    int red = 0;
    for (int x = w.X(ms) - 10; x < w.X(ms) + 10; ++x) {
      const QColor c = lane.pixelColor(x, foot);
      red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
    }
    return red;
  };
  QVERIFY(redAt(1100) > 3);  // block 3 spans 1000 .. 1120
  QCOMPARE(redAt(750), 0);
}

QTEST_MAIN(TestTimelineEase)
#include "tst_timeline_ease.moc"
