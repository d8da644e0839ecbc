// What the record dialog keeps from one run to the next, through the real
// window: where a pass starts, chosen in its list, and the place the operator
// moved it to; config.ini holds them under "[录制]", and a new window (a new
// run) opens the dialog with both.
#include "app/PelmoraDlg.h"
#include "record/RecordDlg.h"
#include "res/StringsRecord.h"
#include "res/Templates.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QAction>
#include <QComboBox>
#include <QScreen>
#include <QtTest>

namespace {
struct CWindow : CTestWindow {
  CRecordDlg* Open() {
    dlg->MenuAction(ID_RECORD)->trigger();
    return dlg->findChild<CRecordDlg*>();
  }
  // The list of where a pass starts: the one whose second choice is "0 (开头)".
  static QComboBox* StartList(CRecordDlg* rec) {
    for (QComboBox* c : rec->findChildren<QComboBox*>())
      if (c->count() == 2 && c->itemText(1) == Str::T(Str::kRecordStartZero)) return c;
    return nullptr;
  }
  bool Restart() {
    dlg.reset();
    CloseSequenceDatabase();
    return Start();
  }
};
}  // namespace

class TestRecordKeep : public QObject {
  Q_OBJECT

 private slots:
  void startPointAndPlaceKeptAcrossRuns() {
    CWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    CRecordDlg* rec = w.Open();
    QVERIFY(rec);
    QComboBox* start = CWindow::StartList(rec);
    QVERIFY(start);
    QCOMPARE(start->currentIndex(), 0);  // nothing kept: the selected line
    const QByteArray untouched = ReadRaw(w.Path("config.ini"));
    rec->close();
    QCOMPARE(ReadRaw(w.Path("config.ini")), untouched);  // unmoved, unchanged: nothing written

    rec->show();
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Down);  // 0 (开头)
    QCOMPARE(start->currentIndex(), 1);
    const QRect avail = rec->screen()->availableGeometry();
    const QPoint moved = avail.topLeft() + QPoint(123, 45);
    rec->move(moved);
    QTRY_COMPARE(rec->frameGeometry().topLeft(), moved);
    rec->close();

    QVERIFY(w.Restart());
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    rec = w.Open();
    QVERIFY(rec);
    QVERIFY(QTest::qWaitForWindowExposed(rec));
    QCOMPARE(CWindow::StartList(rec)->currentIndex(), 1);
    QCOMPARE(rec->frameGeometry().topLeft(), moved);

    // Back to the selected line: kept as well.
    CWindow::StartList(rec)->setCurrentIndex(0);
    rec->close();
    QVERIFY(w.Restart());
    QCOMPARE(CWindow::StartList(w.Open())->currentIndex(), 0);
  }
};

QTEST_MAIN(TestRecordKeep)
#include "tst_record_keep.moc"
