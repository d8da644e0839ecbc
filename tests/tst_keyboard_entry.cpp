// The main window worked from the keyboard, key by key as an operator types:
// a step time typed into 间隔时间 is the number typed (the slider follows it
// without rewriting it) and 添加 stores it; keys in the record list choose
// lines (Home/End to the first and last, Shift extending the selection).
// Rows are checked in the SQLite file.
#include "app/PelmoraDlg.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <algorithm>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// The window shown on a sequence file of rows of these step times.
struct CShownWindow : CTestWindow {
  explicit CShownWindow(const QList<int>& stepTimes) {
    MakeStepSequence(DbPath(), stepTimes);
    if (!Start()) return;
    dlg->show();
    started = QTest::qWaitForWindowExposed(dlg.get());
  }
  bool started = false;
  QString DbPath() const { return dir.filePath("data.mdb"); }
  CRecordList* List() const { return dlg->m_listRecords; }
  QLineEdit* Interval() const { return dlg->Edit(1042); }
  void ClickLine(int line) {
    const QRect r = List()->visualRect(List()->model()->index(line, 3));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Each key on its own, the window's events handled between them (the
  // slider is drawn after each); returns the field's text after each key.
  QStringList TypeIntoInterval(const QString& digits) {
    QStringList shown;
    for (QChar c : digits) {
      QTest::keyClick(Interval(), c.toLatin1());
      QTest::qWait(40);
      shown << Interval()->text();
    }
    return shown;
  }
};

QStringList Prefixes(const QString& s) {
  QStringList p;
  for (int i = 1; i <= s.size(); ++i) p << s.left(i);
  return p;
}
}  // namespace

class TestKeyboardEntry : public QObject {
  Q_OBJECT

 private slots:
  // Typed over a selected row's time or over a value typed (and applied)
  // before: every key shows what was typed so far, the slider stands at the
  // typed time div 20 (within 6..250), Enter keeps it, 添加 stores it.
  void typedStepTimeIsStored_data() {
    QTest::addColumn<bool>("fromRow");
    QTest::addColumn<QString>("typed");
    QTest::newRow("over a row's 130, 2000") << true << "2000";
    QTest::newRow("over a row's 130, 500") << true << "500";
    QTest::newRow("over a typed 1000, 2000") << false << "2000";
    QTest::newRow("over a typed 1000, 500") << false << "500";
    QTest::newRow("over a row's 130, 4990") << true << "4990";
  }
  void typedStepTimeIsStored() {
    QFETCH(bool, fromRow);
    QFETCH(QString, typed);
    CShownWindow w({130});
    QVERIFY(w.started);
    if (fromRow) {
      w.ClickLine(0);
      QCOMPARE(w.Interval()->text(), QStringLiteral("130"));
    } else {
      w.Interval()->setFocus();
      QTest::keyClick(w.Interval(), Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(w.TypeIntoInterval("1000"), Prefixes("1000"));
      QTest::keyClick(w.Interval(), Qt::Key_Return);
      QTest::qWait(40);
      QCOMPARE(w.Interval()->text(), QStringLiteral("1000"));
    }
    w.Interval()->setFocus();
    QTest::keyClick(w.Interval(), Qt::Key_A, Qt::ControlModifier);  // all of it, typed over
    QCOMPARE(w.TypeIntoInterval(typed), Prefixes(typed));
    QCOMPARE(w.dlg->m_sliderInterval->value(), std::clamp(typed.toInt() / 20, 6, 250));
    QTest::keyClick(w.Interval(), Qt::Key_Return);
    QTest::qWait(40);
    QCOMPARE(w.Interval()->text(), typed);
    QTest::mouseClick(qobject_cast<QPushButton*>(w.dlg->GetDlgItem(1036)), Qt::LeftButton);
    QCOMPARE(w.ui.Texts(), QStringList{});
    QCOMPARE(ColumnValues(w.DbPath(), U("时间")), (QList<int>{130, typed.toInt()}));
    QCOMPARE(w.Interval()->text(), typed);
  }

  // Only a move of the slider itself sets the field, to 20 x its position.
  void movingTheSliderSetsTheField() {
    CShownWindow w({130});
    QVERIFY(w.started);
    w.ClickLine(0);
    QSlider* slider = w.dlg->m_sliderInterval;
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTRY_COMPARE(w.Interval()->text(), QStringLiteral("140"));
    QTest::keyClick(slider, Qt::Key_End);
    QTRY_COMPARE(w.Interval()->text(), QStringLiteral("5000"));
    slider->repaint();  // a drawing alone changes nothing
    QTest::qWait(40);
    QCOMPARE(w.Interval()->text(), QStringLiteral("5000"));
  }

  // Keys on the list from a clicked line: where the mark goes and which lines
  // are selected; with Shift from the line clicked (the anchor).
  void listKeysChooseLines_data() {
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QList<int>>("selected");
    const int shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier);
    QTest::newRow("Home") << 3 << int(Qt::Key_Home) << 0 << 0 << QList<int>{0};
    QTest::newRow("End") << 3 << int(Qt::Key_End) << 0 << 5 << QList<int>{5};
    QTest::newRow("Ctrl+Home") << 3 << int(Qt::Key_Home) << ctrl << 0 << QList<int>{0};
    QTest::newRow("Ctrl+End") << 3 << int(Qt::Key_End) << ctrl << 5 << QList<int>{5};
    QTest::newRow("Shift+Home") << 3 << int(Qt::Key_Home) << shift << 0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("Shift+End") << 2 << int(Qt::Key_End) << shift << 5 << QList<int>{2, 3, 4, 5};
    QTest::newRow("Ctrl+Shift+Home") << 2 << int(Qt::Key_Home) << (ctrl | shift) << 0 << QList<int>{0, 1, 2};
    QTest::newRow("Ctrl+Shift+End") << 4 << int(Qt::Key_End) << (ctrl | shift) << 5 << QList<int>{4, 5};
    QTest::newRow("Down") << 3 << int(Qt::Key_Down) << 0 << 4 << QList<int>{4};
    QTest::newRow("Shift+Up") << 3 << int(Qt::Key_Up) << shift << 2 << QList<int>{2, 3};
  }
  void listKeysChooseLines() {
    QFETCH(int, clicked);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, mark);
    QFETCH(QList<int>, selected);
    CShownWindow w({200, 210, 220, 230, 240, 250});
    QVERIFY(w.started);
    w.ClickLine(clicked);
    QCOMPARE(w.List()->GetSelectionMark(), clicked);
    QTest::keyClick(w.List(), Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(w.List()->GetSelectionMark(), mark);
    const std::vector<int> lines = w.List()->SelectedLines();
    QCOMPARE(QList<int>(lines.begin(), lines.end()), selected);
  }

  // Shift+Home then 复制行 copies every line from the first to the clicked
  // one; Home then 下一个 sends line 1 and moves on to line 2.
  void copyAndStepFromTheFirstLine() {
    CShownWindow w({200, 210, 220, 230, 240, 250});
    QVERIFY(w.started);
    w.ClickLine(3);
    QTest::keyClick(w.List(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(w.List(), Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 4);
    QVERIFY2(copied[0].contains(QStringLiteral("200")), qPrintable(copied[0]));
    QVERIFY2(copied[3].contains(QStringLiteral("230")), qPrintable(copied[3]));
    w.ClickLine(3);
    QTest::keyClick(w.List(), Qt::Key_Home);
    QTest::mouseClick(qobject_cast<QPushButton*>(w.dlg->GetDlgItem(1045)), Qt::LeftButton);
    QCOMPARE(w.List()->GetSelectionMark(), 1);
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 120);  // line 1's channel 1
  }
};

QTEST_MAIN(TestKeyboardEntry)
#include "tst_keyboard_entry.moc"
