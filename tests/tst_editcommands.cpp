// The editing commands through the main window: insert, copy and paste
// lines, move, undo and redo from the menu, the keyboard and the record
// list's context menu; the list following each change; the marks of moves the
// board cannot make; the export of an edited sequence. Rows are checked in the
// SQLite file itself.
#include "app/PelmoraDlg.h"
#include "res/Strings.h"
#include "res/StringsEdit.h"
#include "res/Templates.h"
#include "sequence/BoardData.h"
#include "sequence/RecordList.h"
#include "sequence/RowClipboard.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QAction>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QtTest>

#include <cmath>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// One row as clipboard text: the values joined by tabs with no line end, so the caller chooses
// "\n" or "\r\n".
QString Line(const QList<int>& values) {
  QStringList s;
  for (int v : values) s << QString::number(v);
  return s.join(u'\t');
}

// A main window on its own temporary folder. The sequence has to be written before Start(),
// because the window reads data.mdb as it comes up; with 0 rows no file is made beforehand.
struct CWindow : CTestWindow {
  explicit CWindow(int rows = 5) {
    if (rows) MakeNumberedSequence(DbPath(), rows);
    QVERIFY(Start());
  }
  QString DbPath() const { return dir.filePath("data.mdb"); }
  CRecordList* List() const { return dlg->m_listRecords; }
  QAction* Action(int id) const { return dlg->MenuAction(id); }
  // The list's lines without their numbers, as the file's rows.
  QList<QList<int>> ListRows() const {
    // Rebuilds each line in the layout PoseRows gives for the file: step time first, then the 16
    // channels, so that the two can be compared directly. List column 0 holds the line number,
    // column 1 the step time and columns 2 to 17 the channels.
    QList<QList<int>> rows;
    for (int n = 0; n < List()->GetItemCount(); ++n) {
      QList<int> r;
      // The extra -1 makes the row 18 values long, so it can equal no 17-value row of the file and
      // the comparison fails.
      if (List()->ItemText(n, 0) != QString::number(n + 1)) r << -1;  // a line numbered wrong
      for (int c = 1; c < 18; ++c) r << List()->ItemText(n, c).toInt();
      rows << r;
    }
    return rows;
  }
  // Gives each channel a value of its own, base + k, so a pose stored with channels swapped or
  // shifted would show. Base 40 sets channel 1 to 41 and channel 16 to 56.
  void SetSliders(int base) {
    for (int k = 1; k <= 16; ++k) dlg->m_sliderCh[size_t(k - 1)]->setValue(base + k);
  }
  // Key tests need this: shortcuts fire only in the active window, and the focus must be on the
  // list, since an edit field would take some of the keys for itself.
  void ShowActive() {
    dlg->show();
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    List()->setFocus();
  }
};

// The row expected in the file after SetSliders(base) with this step time; both must keep the same
// base + k rule.
QList<int> PoseLine(int stepTime, int base) {
  QList<int> r{stepTime};
  for (int k = 1; k <= 16; ++k) r << base + k;
  return r;
}
}  // namespace

// Qt Test runs a slot once for each row of the slot named the same with "_data". Each test builds
// its own window, so it starts with an empty history and its own file.
class TestEditCommands : public QObject {
  Q_OBJECT

 private slots:
  void commandsAreInTheMenuTheListsContextMenuAndOnKeys() {
    CWindow w(0);
    QMenu* operate = nullptr;
    for (QAction* top : w.dlg->MenuBar()->actions())
      if (top->text() == U("操作")) operate = top->menu();
    QVERIFY(operate);
    QStringList items;
    for (QAction* a : operate->actions()) items << (a->isSeparator() ? "-" : a->text());
    // The first seven entries of the menu are skipped, so this checks the order from the first
    // separator after them to the end.
    QCOMPARE(items.mid(7).join(u'|'), U("-|插入|复制行|粘贴行|上移|下移|-|撤销|重做|-|镜像姿势|镜像行|粘贴镜像|镜像与联动表...|-|安全设置…|归位|急停"));

    // Redo stands twice because it answers to two keys. The check below asks whether the key is
    // among the action's shortcuts, so an action may have more.
    const std::pair<int, QKeySequence> keys[] = {
        {ID_EDIT_INSERT_ROW, QKeySequence(Qt::Key_Insert)},
        {ID_EDIT_COPY_ROW, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {ID_EDIT_PASTE_ROWS, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {ID_EDIT_MOVE_UP, QKeySequence(Qt::ALT | Qt::Key_Up)},
        {ID_EDIT_MOVE_DOWN, QKeySequence(Qt::ALT | Qt::Key_Down)},
        {ID_EDIT_UNDO, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
    };
    for (const auto& [id, key] : keys) QVERIFY2(w.Action(id)->shortcuts().contains(key), qPrintable(key.toString()));

    // No key is taken twice, nor one the window already uses.
    const QList<QKeySequence> taken{Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
    // Collected over all the top menus together, so a key shared by two actions in different menus
    // is found too. With an ambiguous shortcut Qt would trigger neither action.
    QList<QKeySequence> seen;
    for (QAction* top : w.dlg->MenuBar()->actions())
      for (QAction* a : top->menu()->actions())
        for (const QKeySequence& k : a->shortcuts()) {
          QVERIFY2(!seen.contains(k), qPrintable(k.toString()));
          QVERIFY2(!taken.contains(k), qPrintable(k.toString()));
          seen << k;
        }

    // With this policy Qt builds the context menu from the widget's own actions(), so the list
    // read below is the menu the user gets.
    QCOMPARE(w.List()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList context;
    for (QAction* a : w.List()->actions()) context << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(context.join(u'|'), U("插入|复制行|粘贴行|-|上移|下移|-|删除|-|撤销|重做|-|镜像姿势|镜像行|粘贴镜像"));
    QVERIFY(!w.Action(ID_EDIT_UNDO)->isEnabled());
    QVERIFY(!w.Action(ID_EDIT_REDO)->isEnabled());
  }

  // The new row takes the index of the marked line and pushes that line down, so "at" equals
  // "mark"; a mark of -1 means no line, and the row goes after the five others, at index 5.
  void insertPutsTheWindowPoseBeforeTheMarkedLine_data() {
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("at");
    QTest::newRow("before the first") << 0 << 0;
    QTest::newRow("before a middle line") << 2 << 2;
    QTest::newRow("before the last") << 4 << 4;
    QTest::newRow("no line marked: at the end") << -1 << 5;
  }
  void insertPutsTheWindowPoseBeforeTheMarkedLine() {
    QFETCH(int, mark);
    QFETCH(int, at);
    CWindow w;
    w.List()->SetSelectionMark(mark);
    w.SetSliders(40);
    w.dlg->Edit(1042)->setText("1500");
    // The range has to come first, because a slider clamps its value to the range it has at that
    // moment.
    w.dlg->m_sliderMedia->setRange(0, 1000);
    w.dlg->m_sliderMedia->setValue(49);
    w.dlg->OnCommand(ID_EDIT_INSERT_ROW, CPelmoraDlg::CmdSource::Menu);
    QCOMPARE(w.ui.Texts(), QStringList{});

    // These rows hold the step time and channels but not the total time, which is why "总时间" is
    // checked separately below.
    const QList<QList<int>> rows = PoseRows(w.DbPath());
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[at], PoseLine(1500, 40));
    // The numbered rows carry 1000 + i, which tells them apart. The new one gets 49 * 20 = 980, so
    // with the mark on 2 the column reads 1000, 1001, 980, 1002, 1003, 1004.
    QList<int> totals{1000, 1001, 1002, 1003, 1004};
    totals.insert(at, 980);  // the media time, as add stores it
    QCOMPARE(ColumnValues(w.DbPath(), U("总时间")), totals);
    QCOMPARE(w.ListRows(), rows);
    QCOMPARE(w.List()->GetSelectionMark(), at);
    QVERIFY(w.Action(ID_EDIT_UNDO)->isEnabled());
  }

  void insertKeepsTheIntervalRule() {
    CWindow w;
    w.List()->SetSelectionMark(1);
    const QStringList before = StoredRows(w.DbPath());
    // One below 120, the shortest interval accepted.
    w.dlg->Edit(1042)->setText("119");
    // Remembers how many messages there were, so that just those raised by the insert are
    // compared.
    const int shown = w.ui.messages.size();
    w.dlg->OnCommand(ID_EDIT_INSERT_ROW);
    QCOMPARE(w.ui.Texts().mid(shown), QStringList{Str::T(Str::kIntervalRange)});
    QCOMPARE(StoredRows(w.DbPath()), before);
    QCOMPARE(w.List()->GetItemCount(), 5);
    // A refused insert must not leave a step in the history, or the next undo would appear to do
    // nothing.
    QVERIFY(!w.Action(ID_EDIT_UNDO)->isEnabled());
  }

  // Paste goes after the marked line, where insert goes before it: with the mark on 3 the row
  // lands at index 4.
  void copyAndPasteGoThroughPlainText_data() {
    QTest::addColumn<int>("copyLine");
    QTest::addColumn<int>("pasteMark");
    QTest::addColumn<int>("at");
    QTest::newRow("after a middle line") << 1 << 3 << 4;
    QTest::newRow("after the last line") << 0 << 4 << 5;
    QTest::newRow("no line marked: at the end") << 2 << -1 << 5;
  }
  void copyAndPasteGoThroughPlainText() {
    QFETCH(int, copyLine);
    QFETCH(int, pasteMark);
    QFETCH(int, at);
    CWindow w;
    w.List()->SetSelectionMark(copyLine);
    w.dlg->OnCommand(ID_EDIT_COPY_ROW);
    // Taken from the file before the paste, so the clipboard text and the pasted row are both held
    // against what was stored.
    const QList<int> copied = PoseRows(w.DbPath())[copyLine];
    QCOMPARE(QGuiApplication::clipboard()->text(), Line(copied) + "\n");
    QCOMPARE(StoredRows(w.DbPath()).size(), 5);  // copying changes nothing

    w.List()->SetSelectionMark(pasteMark);
    w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList{});
    const QList<QList<int>> rows = PoseRows(w.DbPath());
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[at], copied);
    QCOMPARE(w.ListRows(), rows);
    QCOMPARE(w.List()->GetSelectionMark(), at);
  }

  void pasteOfAHundredRowsFromASpreadsheet() {
    CWindow w;
    QString text;
    QList<QList<int>> pasted;
    for (int i = 0; i < 100; ++i) {
      pasted << PoseLine(120 + i, i);
      // Each line ends in "\r\n", the last one too; neither the carriage return nor the end of the
      // last line may count as a value or a further row.
      text += Line(pasted.back()) + "\r\n";
    }
    QGuiApplication::clipboard()->setText(text);
    w.List()->SetSelectionMark(1);
    w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList{});
    const QList<QList<int>> rows = PoseRows(w.DbPath());
    // Pasted after index 1, the hundred rows fill 2 to 101, and the old row 2, whose channel 1 is
    // 12, ends up at 102.
    QCOMPARE(rows.size(), 105);
    QCOMPARE(rows.mid(2, 100), pasted);
    QCOMPARE(rows[102][1], 12);  // the lines after move down
    QCOMPARE(w.ListRows(), rows);
    QCOMPARE(w.List()->GetSelectionMark(), 101);  // the last pasted: a second paste follows it
    // The whole paste is one step of the history: a single undo takes out all hundred rows.
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(PoseRows(w.DbPath()).size(), 5);
    QCOMPARE(w.ListRows(), PoseRows(w.DbPath()));
  }

  void pasteOfTextThatIsNotRowsSaysSoAndChangesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("words") << "hello" << U("第1行有1个数值，应为17个。");
    // The first row alone would be accepted. The paste has to read the whole text before it stores
    // anything, or that row would stay in the file.
    QTest::newRow("a good row, then a bad one") << Line(PoseLine(500, 1)) + "\n" + Line(PoseLine(40000, 1))
                                                << U("第2行的时间为40000，不在-32768到32767之间。");
    // Channel k is 32757 + k, so channel 10 is 32767 and still fits, while channel 11 is 32768 and
    // is the first one over.
    QTest::newRow("a position no sequence file holds") << Line(PoseLine(500, 32757))
                                                       << U("第1行的通道11为32768，不在-32768到32767之间。");
    QTest::newRow("nothing") << "" << U("剪贴板中没有文字。");
  }
  void pasteOfTextThatIsNotRowsSaysSoAndChangesNothing() {
    QFETCH(QString, text);
    QFETCH(QString, why);
    CWindow w;
    const QStringList before = StoredRows(w.DbPath());
    QGuiApplication::clipboard()->setText(text);
    w.List()->SetSelectionMark(2);
    w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kPasteRefused).arg(why)});
    QCOMPARE(w.ui.messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(StoredRows(w.DbPath()), before);
    QCOMPARE(w.ListRows(), PoseRows(w.DbPath()));
    QCOMPARE(w.List()->GetSelectionMark(), 2);
    QVERIFY(!w.Action(ID_EDIT_UNDO)->isEnabled());
  }

  void moveTakesTheSelectionAlong_data() {
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("selected");
    const int up = ID_EDIT_MOVE_UP, down = ID_EDIT_MOVE_DOWN;
    QTest::newRow("up at the top") << 0 << up << QList<int>{0, 1, 2, 3} << 0;
    QTest::newRow("down at the bottom") << 3 << down << QList<int>{0, 1, 2, 3} << 3;
    QTest::newRow("up") << 2 << up << QList<int>{0, 2, 1, 3} << 1;
    QTest::newRow("down") << 0 << down << QList<int>{1, 0, 2, 3} << 1;
  }
  void moveTakesTheSelectionAlong() {
    QFETCH(int, mark);
    QFETCH(int, command);
    QFETCH(QList<int>, order);
    QFETCH(int, selected);
    CWindow w(4);
    const QList<QList<int>> before = PoseRows(w.DbPath());
    w.List()->SetSelectionMark(mark);
    w.dlg->OnCommand(command);
    QCOMPARE(w.ui.Texts(), QStringList{});
    QList<QList<int>> expected;
    for (int i : order) expected << before[i];
    QCOMPARE(PoseRows(w.DbPath()), expected);
    QCOMPARE(w.ListRows(), expected);
    QCOMPARE(w.List()->GetSelectionMark(), selected);
    // A move at either edge changes nothing and must not count as a step, so undo stays disabled
    // there.
    QCOMPARE(w.Action(ID_EDIT_UNDO)->isEnabled(), order != QList<int>({0, 1, 2, 3}));
  }

  void commandsOnNoMarkedLineSaySelect_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("copy") << int(ID_EDIT_COPY_ROW);
    QTest::newRow("up") << int(ID_EDIT_MOVE_UP);
    QTest::newRow("down") << int(ID_EDIT_MOVE_DOWN);
  }
  void commandsOnNoMarkedLineSaySelect() {
    QFETCH(int, command);
    CWindow w(3);
    // Known text put in beforehand, so a copy that wrote to the clipboard without a marked line
    // would be noticed.
    QGuiApplication::clipboard()->setText("kept");
    const QStringList before = StoredRows(w.DbPath());
    w.dlg->OnCommand(command);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kSelectRecord)});
    QCOMPARE(StoredRows(w.DbPath()), before);
    QCOMPARE(QGuiApplication::clipboard()->text(), "kept");
  }

  // Every command, then Ctrl+Z back through all of them and Ctrl+Y (or
  // Ctrl+Shift+Z) forward again: each step leaves the file exactly as it was
  // at that point, and the list shows it.
  void undoAndRedoOnTheKeyboardWalkTheFileBackAndForth() {
    CWindow w(4);
    w.ShowActive();
    // states[0] is the untouched file and states[i] the file after the i-th command; the walks
    // below depend on exactly one entry being recorded per command.
    QList<QStringList> states{StoredRows(w.DbPath())};
    const auto record = [&] {
      QCOMPARE(w.ListRows(), PoseRows(w.DbPath()));
      states << StoredRows(w.DbPath());
    };
    w.SetSliders(20);
    const int mark = w.List()->GetSelectionMark();
    w.dlg->OnCommand(1036);  // add: appended, the mark stays as it was
    QCOMPARE(w.List()->GetSelectionMark(), mark);
    record();
    w.List()->SetSelectionMark(1);
    w.SetSliders(30);
    w.dlg->OnCommand(1039);  // modify: the list rebuilt and unmarked
    QCOMPARE(w.List()->GetSelectionMark(), -1);
    record();
    w.List()->SetSelectionMark(0);
    w.dlg->OnCommand(1037);  // delete, confirmed
    record();
    w.List()->SetSelectionMark(2);
    w.SetSliders(60);
    QTest::keyClick(w.List(), Qt::Key_Insert);
    record();
    w.List()->SetSelectionMark(0);
    QTest::keyClick(w.List(), Qt::Key_C, Qt::ControlModifier);
    w.List()->SetSelectionMark(2);
    QTest::keyClick(w.List(), Qt::Key_V, Qt::ControlModifier);  // after line 3, then selected
    QCOMPARE(w.List()->GetSelectionMark(), 3);
    record();
    // The paste left the mark on index 3, so this moves the pasted row above the one inserted
    // before it.
    QTest::keyClick(w.List(), Qt::Key_Up, Qt::AltModifier);
    record();
    QCOMPARE(w.ui.Texts(), QStringList{U("确定删除?")});
    // Each command must really have changed the file. If two neighbouring states were equal, an
    // undo that did nothing would pass the walk below.
    for (int i = 1; i < states.size(); ++i) QVERIFY2(states[i] != states[i - 1], qPrintable(QString::number(i)));

    // Seven states make six undos, from states[5] down to states[0].
    for (int i = states.size() - 2; i >= 0; --i) {
      QTest::keyClick(w.List(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(StoredRows(w.DbPath()), states[i]);
      QCOMPARE(w.ListRows(), PoseRows(w.DbPath()));
    }
    QVERIFY(!w.Action(ID_EDIT_UNDO)->isEnabled());
    QTest::keyClick(w.List(), Qt::Key_Z, Qt::ControlModifier);  // nothing left: nothing happens
    QCOMPARE(StoredRows(w.DbPath()), states[0]);
    for (int i = 1; i < states.size(); ++i) {
      // Odd steps use Ctrl+Y and even ones Ctrl+Shift+Z, so both redo keys are tried in the same
      // walk.
      if (i % 2) QTest::keyClick(w.List(), Qt::Key_Y, Qt::ControlModifier);
      else QTest::keyClick(w.List(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(StoredRows(w.DbPath()), states[i]);
      QCOMPARE(w.ListRows(), PoseRows(w.DbPath()));
    }
    QVERIFY(!w.Action(ID_EDIT_REDO)->isEnabled());
    QCOMPARE(w.ui.Texts(), QStringList{U("确定删除?")});
  }

  void undoSelectsTheLineItChanged() {
    CWindow w(4);
    w.List()->SetSelectionMark(2);
    w.SetSliders(50);
    w.dlg->OnCommand(1039);  // modify line 3
    // Modify leaves the list unmarked, so the mark found afterwards was set by the undo itself.
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(w.List()->GetSelectionMark(), 2);
    w.List()->SetSelectionMark(3);
    w.dlg->OnCommand(1037);  // delete line 4
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(w.List()->GetSelectionMark(), 3);
    w.dlg->OnCommand(ID_EDIT_REDO);  // deleted again: the last line is now line 3
    QCOMPARE(w.List()->GetSelectionMark(), 2);
  }

  // A focused line edit claims the standard copy and paste keys before Qt looks for a window
  // shortcut, so Ctrl+C and Ctrl+V act on its text here and not on the rows.
  void anEditInAValueEditKeepsItsOwnKeys() {
    CWindow w(3);
    w.ShowActive();
    QLineEdit* interval = w.dlg->Edit(1042);
    interval->setFocus();
    interval->selectAll();
    QGuiApplication::clipboard()->setText("kept");
    QTest::keyClick(interval, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "120");  // the edit's text, not a row
    QTest::keyClick(interval, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(PoseRows(w.DbPath()).size(), 3);
  }

  void undoIsImpossibleAfterNewLoadAndSaveAs_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("new") << 1040;
    QTest::newRow("load") << 1038;
    QTest::newRow("save as") << 1117;
  }
  void undoIsImpossibleAfterNewLoadAndSaveAs() {
    QFETCH(int, command);
    CWindow w(3);
    w.List()->SetSelectionMark(0);
    w.dlg->OnCommand(ID_EDIT_MOVE_DOWN);
    QVERIFY(w.Action(ID_EDIT_UNDO)->isEnabled());
    // Load is given the very file that is already open: opening it again must drop the history
    // just as another file does.
    const QString other = w.Path(command == 1038 ? "data.mdb" : "other.mdb");
    w.ui.fileAnswers.push_back({other});
    w.dlg->OnCommand(command);
    QCOMPARE(w.ui.Texts(), QStringList{});
    // After new and save as the open file is other.mdb, so both files are remembered and neither
    // may change below.
    const QStringList open = StoredRows(g_database.Path());
    const QStringList made = StoredRows(w.DbPath());
    QVERIFY(!w.Action(ID_EDIT_UNDO)->isEnabled());
    // Sent directly, past the disabled menu entry: the command itself has to do nothing when the
    // history is empty.
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(StoredRows(g_database.Path()), open);
    QCOMPARE(StoredRows(w.DbPath()), made);
    // The move made earlier stays in data.mdb; dropping the history does not take edits back.
    QCOMPARE(ColumnValues(w.DbPath(), U("总时间")), (QList<int>{1001, 1000, 1002}));
  }

  void aTimelineChangesAStepTimeThroughTheSamePath() {
    CWindow w(3);
    QVERIFY(w.dlg->m_edits->ChangeRecordStepTime(1, 800));
    QCOMPARE(PoseRows(w.DbPath())[1][0], 800);
    QCOMPARE(w.List()->ItemText(1, 1), "800");
    QCOMPARE(w.List()->GetSelectionMark(), 1);
    QVERIFY(!w.dlg->m_edits->ChangeRecordStepTime(1, 119));
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kIntervalRange)});
    // The refused 119 left no step, so this undo takes back the 800 and restores the row's own
    // 210.
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(PoseRows(w.DbPath())[1][0], 210);
    QCOMPARE(w.List()->ItemText(1, 1), "210");
  }

  void theListMarksMovesTheBoardCannotMake() {
    CTestWindow w;
    CreateSequenceDatabase(w.Path("data.mdb"));
    // Channel 5 is the one that varies; the others rest at 125, the position the board is taken to
    // start from, so they count as unchanged.
    const auto add = [](int t, int ch5) {
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, t);
      g_recordset.SetFieldValue(kColTotalTime, 0);  // an empty cell would refuse the file
      for (int k = 1; k <= 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k - 1, k == 5 ? ch5 : 125);
      g_recordset.Update();
    };
    // The rate is the distance over the time in seconds, cut to a whole number: 100 / 0.25 = 400
    // is still allowed, and 100 / 0.249 = 401.6 gives 401, which is not.
    add(250, 225);  // from 125: rate 400, the fastest the board keeps
    add(249, 125);  // back in 249 ms: rate 401
    CloseSequenceDatabase();
    QVERIFY(w.Start());
    QAbstractItemModel* m = w.dlg->m_listRecords->model();
    // Channel n is in column n + 1, after the line number and the step time. The index is made
    // anew on each call, so none is kept across an edit that rebuilds the rows.
    const auto cell = [m](int line, int channel) { return m->index(line, channel + 1); };
    const int tooFast = CRecordListModel::kTooFastRole;

    QVERIFY(!cell(0, 5).data(tooFast).toBool());
    QVERIFY(cell(0, 5).data(Qt::FontRole).value<QFont>().bold());  // changed from 125
    QVERIFY(!cell(0, 4).data(Qt::FontRole).isValid());             // unchanged
    QCOMPARE(cell(0, 5).data(Qt::ToolTipRole).toString(), QString());
    QVERIFY(cell(1, 5).data(tooFast).toBool());
    QVERIFY(!cell(1, 4).data(tooFast).toBool());
    const QString tip = m->index(1, 0).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(U("通道5：从225到125，速率401")), qPrintable(tip));
    // The shortest time is the one that brings the rate down to 400: 100 steps need 250 ms.
    QVERIFY2(tip.contains(U("最短步进时间：250 ms（现在是249 ms）")), qPrintable(tip));
    QCOMPARE(cell(1, 2).data(Qt::ToolTipRole).toString(), tip);  // on every cell of the line
    // White on the mark colour reads in any palette (contrast of at least 4.5).
    const auto luminance = [](const QColor& c) {
      // The relative luminance of the WCAG contrast formula: each colour part is made linear, then
      // weighted.
      const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const QColor back = cell(1, 5).data(Qt::BackgroundRole).value<QColor>();
    const QColor fore = cell(1, 5).data(Qt::ForegroundRole).value<QColor>();
    // The text must be the lighter of the two: dark text on a light mark would give a ratio below
    // 1 and fail.
    QVERIFY((luminance(fore) + 0.05) / (luminance(back) + 0.05) >= 4.5);

    // The marks follow the rows: line 2 moved to the top starts from 125.
    w.dlg->m_listRecords->SetSelectionMark(1);
    w.dlg->OnCommand(ID_EDIT_MOVE_UP);
    QVERIFY(!cell(0, 5).data(tooFast).toBool());
    QVERIFY(!cell(0, 5).data(Qt::FontRole).isValid());
    QVERIFY(!cell(1, 5).data(tooFast).toBool());
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QVERIFY(cell(1, 5).data(tooFast).toBool());
    QVERIFY(w.dlg->m_edits->ChangeRecordStepTime(1, 250));  // slow enough now
    QVERIFY(!cell(1, 5).data(tooFast).toBool());
  }

  void theExportWalksTheEditedOrder() {
    CWindow w(3);
    // The export writes into the current directory, so this brings data_H.bin and data_D.txt into
    // the test's folder.
    QDir::setCurrent(w.dir.path());
    w.List()->SetSelectionMark(2);
    w.dlg->OnCommand(ID_EDIT_MOVE_UP);
    // The second move carries the same row on, since the mark went up with it: the order becomes
    // 1002, 1000, 1001.
    w.dlg->OnCommand(ID_EDIT_MOVE_UP);
    w.dlg->OnCommand(1099);
    QCOMPARE(w.ui.Texts().last(), Str::T(Str::kExportDone));
    // The encoder records changes from the row before, so the same rows in another order would
    // give other bytes. Feeding it the rows as the file now orders them ties the export to the
    // edited order.
    CBoardDataEncoder expected;
    for (const QList<int>& r : PoseRows(w.DbPath())) {
      Pose pose;
      for (int k = 0; k < 16; ++k) pose[size_t(k)] = r[k + 1];
      expected.AddRow(r[0], pose);
    }
    expected.Finish();
    QCOMPARE(ColumnValues(w.DbPath(), U("总时间")), (QList<int>{1002, 1000, 1001}));
    QCOMPARE(ReadRaw(w.Path("data_H.bin")), expected.Bin());
    QCOMPARE(ReadRaw(w.Path("data_D.txt")), expected.Text());
  }
};

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
