// The record list and its commands through the main window: columns, the
// interval rule, add, modify, delete (button and Delete key), a click loading
// a line, and the commands while no sequence is open. Rows are checked in the
// SQLite file itself.
#include "app/Gbk.h"
#include "app/IntCheck.h"
#include "app/PelmoraDlg.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sqlite3.h>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// Every row of "DataTable" in the file, in its order: 时间, 总时间, 通道1..通道16.
QList<QList<int>> RowsInFile(const QString& path) {
  QList<QList<int>> rows;
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error instead of a new empty database, so the
  // check cannot change what it checks.
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  QString sql = U("SELECT 时间,总时间");
  for (int k = 1; k <= 16; ++k) sql += U(",通道%1").arg(k);
  sql += U(" FROM DataTable ORDER BY rowid");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
  // A failed open or prepare leaves st null: the loop is skipped, finalizing null does nothing,
  // and the caller gets an empty list. The tests therefore compare the size before they index a
  // row.
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    QList<int> r;
    for (int c = 0; c < 18; ++c) r << sqlite3_column_int(st, c);
    rows << r;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// A sequence file with rows (step time, channel 1, the rest at 100 + k) made
// before the window starts.
void MakeSequence(const QString& path, const QList<int>& stepTimes) {
  // Both lambdas count from 0: row 2 has total time 1002, channel 1 at 12 and channel 16 (k = 15)
  // at 101 + 15 = 116. The tests below rely on these numbers.
  MakeSequenceOf(
      path, stepTimes, [](int n) { return 1000 + n; }, [](int n, int k) { return k == 0 ? 10 + n : 101 + k; });
}

struct CWindow : CTestWindow {
  // Starts the window; `rows` given: data.mdb holds rows of these step times.
  explicit CWindow(const QList<int>& rows = {}, bool withData = true) {
    if (withData && !rows.isEmpty()) MakeSequence(DbPath(), rows);
    QVERIFY(Start());
  }
  QString DbPath() const { return dir.filePath("data.mdb"); }
  CRecordList* List() const { return dlg->m_listRecords; }
  // A line holds its number, the step time and the 16 channels. The total time is not in it, so
  // the first two places differ from a row of RowsInFile, while channel k is at index k + 1 in
  // both.
  QStringList Line(int n) const {
    QStringList t;
    for (int c = 0; c < 18; ++c) t << List()->ItemText(n, c);
    return t;
  }
  // The sliders' pose: channel k at base + k.
  void SetSliders(int base) {
    for (int k = 1; k <= 16; ++k) dlg->m_sliderCh[size_t(k - 1)]->setValue(base + k);
  }
};
}  // namespace

class TestRecords : public QObject {
  Q_OBJECT

 private slots:
  void columnsAreNumberTimeAndTheChannelNamesOfConfigIni() {
    CTestWindow w;
    // Written before Start(), which is when the titles are taken from it. Naming only the first
    // and last channel shows that a missing name does not shift the others.
    WriteRaw(w.Path("config.ini"), ToGbk(U("[通道1]\r\n名称=肩膀\r\n[通道16]\r\n名称=手腕\r\n")));
    QVERIFY(w.Start());
    CRecordList* list = w.dlg->m_listRecords;
    QAbstractItemModel* m = list->model();
    QCOMPARE(m->columnCount(), 18);
    QStringList titles;
    for (int c = 0; c < 18; ++c) titles << m->headerData(c, Qt::Horizontal).toString();
    QStringList expected{U("序号"), U("时间"), U("肩膀")};
    for (int k = 2; k <= 15; ++k) expected << QString();  // no name in config.ini: an empty title
    expected << U("手腕");
    QCOMPARE(titles, expected);
    QCOMPARE(list->columnWidth(0), 40);
    for (int c = 1; c < 18; ++c) QCOMPARE(list->columnWidth(c), 50);
    QCOMPARE(m->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(list->horizontalHeader()->sectionsMovable());
    QCOMPARE(list->GetItemCount(), 0);
  }

  void intervalRule_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("written");
    const QString rule = U("时间间隔在120到5000之间!");
    const QString range = IntegerRangeMessage(0, 5000);
    // Each command gets both limits and the value just outside each. 119 lies within 0 to 5000 and
    // brings the rule alone; 5001 fails the integer range as well and brings two messages, the
    // range first.
    for (int command : {1036, 1039}) {
      const char* name = command == 1036 ? "add" : "modify";
      QTest::addRow("%s 119", name) << command << "119" << QStringList{rule} << false;
      QTest::addRow("%s 120", name) << command << "120" << QStringList{} << true;
      QTest::addRow("%s 5000", name) << command << "5000" << QStringList{} << true;
      QTest::addRow("%s 5001", name) << command << "5001" << QStringList{range, rule} << false;
    }
  }
  void intervalRule() {
    QFETCH(int, command);
    QFETCH(QString, interval);
    QFETCH(QStringList, messages);
    QFETCH(bool, written);
    CWindow w({300});
    w.List()->SetSelectionMark(0);
    w.dlg->Edit(1042)->setText(interval);
    const int before = w.ui.messages.size();  // typing may have had its own say
    w.dlg->OnCommand(command);
    QCOMPARE(w.ui.Texts().mid(before), messages);
    const QList<QList<int>> rows = RowsInFile(w.DbPath());
    // The last row is the new one after add and the only one after modify. Add at 120 gives two
    // rows with 120 in rows[1][0]; modify at 120 leaves one row with 120; a refusal leaves the
    // single 300.
    const int last = rows.size() - 1;
    QCOMPARE(rows.size(), written && command == 1036 ? 2 : 1);
    QCOMPARE(rows[last][0], written ? interval.toInt() : 300);
    QCOMPARE(w.List()->GetItemCount(), rows.size());
  }

  void addAppendsTheSliderPoseAsRowAndLine() {
    CWindow w;
    w.SetSliders(100);
    w.dlg->Edit(1013)->setText("7");  // the value edits are not what is added
    w.dlg->Edit(1042)->setText("1000");
    w.dlg->OnCommand(1036);
    w.SetSliders(50);
    w.dlg->Edit(1042)->setText("140");
    // The range goes first because a slider clamps its value to it. 49 steps of 20 ms make the 980
    // expected as the second row's total time; the first row was added before this and has 0.
    w.dlg->m_sliderMedia->setRange(0, 1000);  // media playing: its slider at 49 steps of 20 ms
    w.dlg->m_sliderMedia->setValue(49);
    w.dlg->OnCommand(1036);
    QCOMPARE(w.ui.Texts(), QStringList{});

    QList<int> first{1000, 0}, second{140, 980};
    for (int k = 1; k <= 16; ++k) first << 100 + k, second << 50 + k;
    QCOMPARE(RowsInFile(w.DbPath()), (QList<QList<int>>{first, second}));
    QCOMPARE(w.List()->GetItemCount(), 2);
    QStringList line{"2", "140"};
    for (int k = 1; k <= 16; ++k) line << QString::number(50 + k);
    QCOMPARE(w.Line(1), line);
    QCOMPARE(w.Line(0).mid(0, 3), (QStringList{"1", "1000", "101"}));
  }

  void modifyRewritesTheMarkedRowInPlace() {
    CWindow w({200, 300, 400, 500, 600});
    w.List()->SetSelectionMark(2);
    w.SetSliders(30);
    w.dlg->Edit(1042)->setText("2500");
    w.dlg->OnCommand(1039);
    QCOMPARE(w.ui.Texts(), QStringList{});

    const QList<QList<int>> rows = RowsInFile(w.DbPath());
    QCOMPARE(rows.size(), 5);
    // Row 2 was made with total time 1000 + 2. Modify takes the step time from the interval edit
    // and the channels from the sliders, and leaves this value alone.
    QList<int> changed{2500, 1002};  // "总时间" kept
    for (int k = 1; k <= 16; ++k) changed << 30 + k;
    QCOMPARE(rows[2], changed);
    QCOMPARE(rows[1][0], 300);
    QCOMPARE(rows[3][0], 500);
    QCOMPARE(w.List()->GetItemCount(), 5);
    QCOMPARE(w.Line(2).mid(0, 3), (QStringList{"3", "2500", "31"}));
    QCOMPARE(w.Line(4).mid(0, 2), (QStringList{"5", "600"}));
    // The mark is gone after a modify, so a second one needs a new mark, or it only asks for a
    // line as in commandsOnNoMarkedLineSaySelect.
    QCOMPARE(w.List()->GetSelectionMark(), -1);
  }

  void deleteAsksThenRemovesTheMarkedRow_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("answer");
    QTest::newRow("button, OK") << false << int(IDOK);
    QTest::newRow("button, Cancel") << false << int(IDCANCEL);
    QTest::newRow("Delete key, OK") << true << int(IDOK);
  }
  void deleteAsksThenRemovesTheMarkedRow() {
    QFETCH(bool, byKey);
    QFETCH(int, answer);
    CWindow w({200, 300, 400});
    w.List()->SetSelectionMark(1);
    // Queued beforehand, because the box is answered while the command or key press below is still
    // running.
    w.ui.boxAnswers.push_back(answer);
    if (byKey) {
      w.List()->setFocus();
      QTest::keyClick(w.List(), Qt::Key_Delete);
    } else {
      w.dlg->OnCommand(1037);
    }
    QCOMPARE(w.ui.Texts(), QStringList{U("确定删除?")});
    QCOMPARE(w.ui.messages[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Warning);

    QList<int> times;
    for (const auto& r : RowsInFile(w.DbPath())) times << r[0];
    QCOMPARE(times, answer == IDOK ? (QList<int>{200, 400}) : (QList<int>{200, 300, 400}));
    QCOMPARE(w.List()->GetItemCount(), times.size());
    // Lines are numbered anew after a delete: with OK the 400 row moves up to number 2, with
    // Cancel it is still number 3.
    QCOMPARE(w.Line(times.size() - 1).mid(0, 2), (QStringList{QString::number(times.size()), "400"}));
  }

  void commandsOnNoMarkedLineSaySelect_data() {
    QTest::addColumn<int>("command");  // 0: the Delete key
    QTest::newRow("modify") << 1039;
    QTest::newRow("delete") << 1037;
    QTest::newRow("Delete key") << 0;
    QTest::newRow("Delete key, list just focused") << -1;
  }
  void commandsOnNoMarkedLineSaySelect() {
    QFETCH(int, command);
    CWindow w({200, 300});
    // A positive value is a command id, 0 calls the dialog's key handler directly, and -1 sends a
    // real key press to the focused list.
    if (command > 0) {
      w.dlg->OnCommand(command);
    } else if (command == 0) {
      w.dlg->OnRecordListKeyDown(Qt::Key_Delete);
    } else {
      // Taking the focus makes line 1 the list's current line without
      // selecting it: no line is marked, so nothing may be deleted.
      w.dlg->show();
      QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
      w.List()->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY(w.List()->hasFocus());
      QTest::keyClick(w.List(), Qt::Key_Delete);
    }
    QCOMPARE(w.ui.Texts(), QStringList{U("请选择一条记录！")});
    QCOMPARE(w.ui.messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(RowsInFile(w.DbPath()).size(), 2);
    QCOMPARE(RowsInFile(w.DbPath())[1][0], 300);
  }

  void clickLoadsTheLineIntoSlidersEditsAndInterval() {
    CWindow w({1000, 130});
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    CRecordList* list = w.List();
    for (int line : {0, 1}) {
      // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
      // list itself. The cell is channel 2's, yet the whole line must be loaded.
      const QRect r = list->visualRect(list->model()->index(line, 3));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
      QCOMPARE(list->GetSelectionMark(), line);
      const int t = line == 0 ? 1000 : 130;
      QCOMPARE(w.dlg->Edit(1042)->text(), QString::number(t));
      // This slider moves in steps of 20 ms: 1000 / 20 = 50, and 130 / 20 is cut to 6. The edit
      // and m_nRecordTime must keep the exact 130, so moving the slider may not write 120 back.
      QCOMPARE(static_cast<QSlider*>(w.dlg->GetDlgItem(1059))->value(), line == 0 ? 50 : 6);
      QCOMPARE(w.dlg->m_nRecordTime, t);
      QCOMPARE(w.dlg->m_sliderCh[0]->value(), 10 + line);
      QCOMPARE(w.dlg->m_sliderCh[15]->value(), 116);
      QCOMPARE(w.dlg->Edit(1013)->text(), QString::number(10 + line));  // channel 1's value edit
    }
    QCOMPARE(w.pty.Read(50), QByteArray());  // a click sends nothing
  }

  void clickOnNoLineOnlyPutsTheValuesBack() {
    CWindow w;
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    w.dlg->Edit(1047)->setText("777");  // typed, not taken
    // The list is empty, so the point lies on no line. The click drops the typed 777 and the edit
    // shows 201 again.
    QTest::mouseClick(w.List()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(w.List()->GetSelectionMark(), -1);
    QCOMPARE(w.dlg->Edit(1047)->text(), "201");
    QCOMPARE(w.ui.Texts(), QStringList{});
  }

  void recordCommandsWithoutASequenceSaySo_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("add") << 1036;
    QTest::newRow("modify") << 1039;
    QTest::newRow("delete") << 1037;
    QTest::newRow("save as") << 1117;
    QTest::newRow("generate file") << 1099;
  }
  void recordCommandsWithoutASequenceSaySo() {
    QFETCH(int, command);
    CTestWindow w;
    // These bytes lack the SQLite header, so the file exists but cannot be used, and the window
    // runs with no sequence open.
    WriteRaw(w.Path("data.mdb"), QByteArray(2048, 'j'));
    QVERIFY(w.Start());
    CPelmoraDlg& dlg = *w.dlg;
    CScriptedUi& ui = w.ui;
    QCOMPARE(ui.messages.size(), 1);  // the engine's word at start-up, in a stop box
    QCOMPARE(ui.messages[0].icon, MsgIcon::Stop);
    QVERIFY(ui.messages[0].text.contains("not a database"));
    QVERIFY(!IsSequenceOpen());

    // With a line present and marked, the missing sequence is the reason left to refuse; otherwise
    // modify and delete could stop at the request to select a line.
    dlg.m_listRecords->AppendLine({});  // even with a line to act on
    dlg.m_listRecords->SetSelectionMark(0);
    dlg.OnCommand(command);
    // mid(1) skips the start-up message. No file dialog and unchanged bytes show that the command
    // stopped before doing any work.
    QCOMPARE(ui.Texts().mid(1), QStringList{Str::T(Str::kNoDatabase)});
    QCOMPARE(ui.fileDialogs.size(), 0);
    QCOMPARE(ReadRaw(w.Path("data.mdb")), QByteArray(2048, 'j'));
  }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
