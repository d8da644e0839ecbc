// Placing rows and the edit history against real SQLite files: insert, paste,
// move, modify, delete and their undo and redo leave the file in rowid order
// with every value kept; undo gives back exactly the rows that were there; a
// command that fails or a process killed in the middle leaves a whole state.
// Also the clipboard text of rows and the marks of moves the board cannot make.
#include "sequence/EditHistory.h"
#include "sequence/MoveMarks.h"
#include "sequence/RowClipboard.h"
#include "sequence/SequenceDb.h"
#include "support/SequenceFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// Row i of a made sequence: step time 200 + i, channel 1 at i % 250, channel
// 2 at i / 250, the others at 100 + k; "总时间" 1000 + i names it.
MotionRecord Made(int i) {
  // Made(3) is step time 203, total 1003 and channels 3, 0, 103, 104 up to 116. Channels 1 and 2
  // together stay different from row to row while remaining within 0 to 250.
  MotionRecord r;
  r.stepTime = 200 + i;
  r.totalTime = 1000 + i;
  for (int k = 1; k <= 16; ++k) r.positions[size_t(k - 1)] = k == 1 ? i % 250 : k == 2 ? i / 250 : 100 + k;
  return r;
}

MotionRecord New(int stepTime, int channel1) {
  MotionRecord r;
  r.stepTime = stepTime;
  // 77 lies below the 1000 where made rows start, so a list of totals shows at once which rows
  // were put in by a test.
  r.totalTime = 77;
  r.positions.fill(60);
  r.positions[0] = channel1;
  return r;
}

// Writes through the global row set and leaves the new file open in it, ready for a CEditHistory.
// The rows get the rowids 1 to `rows`.
void MakeSequence(const QString& path, int rows) {
  CreateSequenceDatabase(path);
  for (int i = 0; i < rows; ++i) {
    const MotionRecord r = Made(i);
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, r.stepTime);
    g_recordset.SetFieldValue(kColTotalTime, r.totalTime);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, r.positions[size_t(k)]);
    g_recordset.Update();
  }
}

// "总时间" of every row in rowid order: which rows stand where.
QList<int> Totals(const QString& path) { return ColumnValues(path, U("总时间")); }

// The row set's rows as the file shows them ("时间" and the channels).
QList<QList<int>> RowSetPoses() {
  // Walks the row set itself, so its current record ends up past the last row. Comparing the
  // result with PoseRows(path) shows that memory and file agree.
  QList<QList<int>> rows;
  for (g_recordset.MoveFirst(); !g_recordset.IsEOF(); g_recordset.MoveNext()) {
    const MotionRecord r = ReadRecord();
    QList<int> l{r.stepTime};
    for (int p : r.positions) l << p;
    rows << l;
  }
  return rows;
}

// Same shape as the lists above: step time first, then 16 channels, so that index 1 is channel 1.
QList<int> PoseOf(const MotionRecord& r) {
  QList<int> l{r.stepTime};
  for (int p : r.positions) l << p;
  return l;
}
}  // namespace

// The tests share one pattern: make a file, run commands through a CEditHistory, then compare the
// row set in memory with what is read from the file. StoredRows includes the rowids, so it is the
// strict comparison used after an undo.
class TestRowEdits : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  // Counts up with each path handed out, so that no test or table row meets a file left by
  // another.
  int m_file = 0;
  QString NextPath() { return m_dir.filePath(QStringLiteral("seq%1.mdb").arg(++m_file)); }

 private slots:
  // Qt Test calls this after each table row, also when a check failed, so the global row set never
  // carries an open file into the next one.
  void cleanup() { CloseSequenceDatabase(); }

  void insertPlacesTheRowAndUndoGivesBackTheExactRows_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("before the first") << 0;
    QTest::newRow("before a middle one") << 2;
    QTest::newRow("before the last") << 4;
    // Index 5 is one past the last of the five rows: inserting there appends.
    QTest::newRow("at the end") << 5;
  }
  void insertPlacesTheRowAndUndoGivesBackTheExactRows() {
    QFETCH(int, index);
    const QString path = NextPath();
    MakeSequence(path, 5);
    const QStringList before = StoredRows(path);
    CEditHistory history(g_recordset);

    const RowChange change = history.Insert(index, New(900, 33));
    QCOMPARE(change, (RowChange{RowChange::Kind::Inserted, index, 1, -1, index}));
    QList<int> order{1000, 1001, 1002, 1003, 1004};
    // For index 2 the expected order is 1000, 1001, 77, 1002, 1003, 1004.
    order.insert(index, 77);
    QCOMPARE(Totals(path), order);  // any reader in rowid order sees the new order
    QCOMPARE(PoseRows(path)[index], PoseOf(New(900, 33)));
    QCOMPARE(RowSetPoses(), PoseRows(path));
    const QStringList after = StoredRows(path);
    // Every other row kept every value.
    QStringList kept = after;
    kept.removeAt(index);
    // The comparison starts at the second field. The first is the rowid, which an insert is free
    // to change to make room.
    for (int i = 0; i < 5; ++i) QCOMPARE(kept[i].section(u'|', 1), before[i].section(u'|', 1));

    // The last number must be a row that still exists. After undoing an append at 5 only rows 0 to
    // 4 remain, so it is 4.
    QCOMPARE(history.Undo(), (RowChange{RowChange::Kind::Removed, index, 1, -1, std::min(index, 4)}));
    QCOMPARE(StoredRows(path), before);  // rowids included
    QCOMPARE(RowSetPoses(), PoseRows(path));
    QCOMPARE(history.Redo(), change);
    // Redo has to give the new row and any renumbered ones the same rowids as the first time, not
    // merely the same order.
    QCOMPARE(StoredRows(path), after);
    OpenSequenceDatabase(path);  // read back from the file
    QCOMPARE(RowSetPoses(), PoseRows(path));
  }

  void everyCommandUndoesAndRedoesToTheExactRows_data() {
    QTest::addColumn<QString>("command");
    for (const char* c : {"add", "insert", "paste", "modify", "step time", "step times", "delete first", "delete last",
                          "move up", "move down"})
      QTest::newRow(c) << QString(c);
  }
  void everyCommandUndoesAndRedoesToTheExactRows() {
    QFETCH(QString, command);
    const QString path = NextPath();
    MakeSequence(path, 6);
    CEditHistory history(g_recordset);
    // Leaves five rows with the rowids 1, 2, 3, 5, 6 and one command in the history, which the two
    // undos at the end have to reckon with.
    history.Delete(3);  // rowids with a gap, as a file that has been edited has
    const QStringList before = StoredRows(path);
    const QList<QList<int>> posesBefore = PoseRows(path);

    RowChange done;
    // The indexes refer to the five rows left, 0 to 4. A name that matches no branch changes
    // nothing and fails the check that the file differs. Paste and "step times" touch several rows
    // but must be a single step to undo.
    if (command == "add") done = history.Add(New(300, 1));
    else if (command == "insert") done = history.Insert(1, New(300, 1));
    else if (command == "paste") done = history.Paste(2, {New(300, 1), New(400, 2), New(500, 3)});
    else if (command == "modify") done = history.Modify(2, 4000, Pose{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    else if (command == "step time") done = history.SetStepTime(4, 150);
    else if (command == "step times") done = history.SetStepTimes({{0, 140}, {2, 4980}, {4, 120}});
    else if (command == "delete first") done = history.Delete(0);
    else if (command == "delete last") done = history.Delete(4);
    else if (command == "move up") done = history.Move(4, 3);
    else if (command == "move down") done = history.Move(0, 1);
    const QStringList after = StoredRows(path);
    QVERIFY(after != before);
    QCOMPARE(RowSetPoses(), PoseRows(path));
    QVERIFY(history.CanUndo());
    QVERIFY(!history.CanRedo());

    // The second round runs on what a redo left behind, so a redo that restored the rows but
    // spoiled the stored undo data would show here.
    for (int round = 0; round < 2; ++round) {
      history.Undo();
      QCOMPARE(StoredRows(path), before);
      QCOMPARE(RowSetPoses(), posesBefore);
      QVERIFY(history.CanRedo());
      QCOMPARE(history.Redo(), done);
      QCOMPARE(StoredRows(path), after);
      QCOMPARE(RowSetPoses(), PoseRows(path));
    }
    // All the way back: the sequence as made, less the row deleted first.
    history.Undo();
    // The first undo takes back the command under test, this one the deletion made before it,
    // which brings row 1003 back to its place.
    history.Undo();
    QVERIFY(!history.CanUndo());
    QCOMPARE(Totals(path), (QList<int>{1000, 1001, 1002, 1003, 1004, 1005}));
    // Undo with nothing left is not an error; it reports an empty change.
    QCOMPARE(history.Undo(), RowChange{});
  }

  void changesKeepWhatTheRowsHoldBeyondOurColumns() {
    // A table made by another program: an extra column holding text, a blob,
    // a real and nothing; rowids with gaps and below zero.
    const QString path = NextPath();
    QStringList cols{U("备注 text"), U("时间 smallint"), U("总时间 long")};
    for (int k = 1; k <= 16; ++k) cols << U("通道%1 smallint").arg(k);
    ExecOnFile(path, U("CREATE TABLE DataTable(%1);").arg(cols.join(',')));
    QStringList names;
    for (int k = 1; k <= 16; ++k) names << U("通道%1").arg(k);
    const QString insert = U("INSERT INTO DataTable(rowid,备注,时间,总时间,%1) VALUES(%2,%3,%4,%5,%6);");
    // The values are quoted text, but the columns' integer affinity makes SQLite store them as
    // integers.
    const QString channels = QStringList(16, "'125'").join(',');
    ExecOnFile(path, insert.arg(names.join(','), "-7", "'a'", "500", "1", channels));
    ExecOnFile(path, insert.arg(names.join(','), "0", "x'00ff'", "600", "2", channels));
    ExecOnFile(path, insert.arg(names.join(','), "40", "2.5", "700", "3", channels));
    ExecOnFile(path, insert.arg(names.join(','), "41", "NULL", "800", "4", channels));
    OpenSequenceDatabase(path);
    const QStringList before = StoredRows(path);
    CEditHistory history(g_recordset);

    // By total, the rows go from 1, 2, 3, 4 to 77, 1, 2, 3, 4 with the insert. The move gives 77,
    // 2, 1, 3, 4, the deletion takes out 3, and the paste at 1 leaves 77, 77, 77, 2, 1, 4.
    history.Insert(0, New(300, 1));
    history.Modify(2, 4000, Pose{});
    history.Move(1, 2);
    history.Delete(3);
    history.Paste(1, {New(310, 2), New(320, 3)});
    QCOMPARE(Totals(path), (QList<int>{77, 77, 77, 2, 1, 4}));
    QCOMPARE(RowSetPoses(), PoseRows(path));
    while (history.CanUndo()) history.Undo();
    // This covers the extra column and the rowids -7, 0, 40 and 41 too, so undo has to restore the
    // stored row and not just the columns the program knows.
    QCOMPARE(StoredRows(path), before);
  }

  // Rows renumbered to make room are those on the shorter side, and the room
  // left serves the next inserts at that place.
  void insertRenumbersOnlyTheShorterSideAndLeavesRoom() {
    const QString path = NextPath();
    MakeSequence(path, 6);  // rowids 1 .. 6
    const QStringList made = StoredRows(path);
    CEditHistory history(g_recordset);
    // The third field of a stored row is the total, with two characters before its number.
    // Inserted rows have the total 77 and drop out here.
    const auto rowids = [&path] {  // rowid of each made row ("总时间" 1000 + i), by i
      QMap<int, QString> ids;
      for (const QString& row : StoredRows(path))
        if (row.section(u'|', 2, 2).mid(2).toInt() >= 1000) ids[row.section(u'|', 2, 2).mid(2).toInt() - 1000] = row.section(u'|', 0, 0);
      return ids;
    };
    // Compares two snapshots and lists the made rows whose rowid is no longer the same.
    const auto changed = [](const QMap<int, QString>& a, const QMap<int, QString>& b) {
      QList<int> out;
      for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value()) out << it.key();
      return out;
    };

    QMap<int, QString> was = rowids();
    // The rowids 1 to 6 leave no gap, so something has to move. The rows with rowids 5 and 6 are
    // fewer than the four before them.
    history.Insert(4, New(300, 1));  // 4 rows before, 2 from here on: the 2 move
    QCOMPARE(changed(was, rowids()), (QList<int>{4, 5}));
    was = rowids();
    history.Insert(4, New(300, 2));  // the same place again: room was left
    history.Paste(5, {New(300, 3), New(300, 4)});  // and after it
    // `was` dates from before both commands, so neither the insert nor the paste may have
    // renumbered a made row.
    QCOMPARE(changed(was, rowids()), QList<int>{});
    history.Insert(1, New(300, 5));  // 1 row before: it moves
    QCOMPARE(changed(was, rowids()), QList<int>{0});
    was = rowids();
    // Nothing has to move here, since rowids may go below that of the first row, down into
    // negative numbers.
    history.Paste(0, {New(300, 6), New(300, 7)});  // at the top: below the first row
    QCOMPARE(changed(was, rowids()), QList<int>{});

    QList<int> channel1;
    for (const auto& r : PoseRows(path)) channel1 << r[1];
    // 6, 7 are the last paste and 5 the insert at 1. Between the made rows 3 and 4 stand 2, 3, 4,
    // 1: the second insert at 4 went before the first, and the paste at 5 between the two.
    QCOMPARE(channel1, (QList<int>{6, 7, 0, 5, 1, 2, 3, 2, 3, 4, 1, 4, 5}));
    QCOMPARE(RowSetPoses(), PoseRows(path));
    while (history.CanUndo()) history.Undo();
    QCOMPARE(StoredRows(path), made);
  }

  void aCommandThatFailsChangesNothing_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("value does not fit") << "fit";
    QTest::newRow("row changed by another program") << "foreign";
    QTest::newRow("file locked by another program") << "locked";
  }
  void aCommandThatFailsChangesNothing() {
    QFETCH(QString, what);
    const QString path = NextPath();
    MakeSequence(path, 4);
    CEditHistory history(g_recordset);
    // Gives the history one good command, so the end of the test can tell whether a failure
    // disturbed it.
    history.Move(0, 1);
    if (what == "foreign") ExecOnFile(path, U("DELETE FROM DataTable WHERE 总时间=1003"));
    // Taken after the other program's deletion, so `before` has three rows in that case while the
    // row set still holds four.
    const QStringList before = StoredRows(path);
    const QList<QList<int>> rowSet = RowSetPoses();

    sqlite3* other = nullptr;
    if (what == "locked") {
      sqlite3_open(QFile::encodeName(path).constData(), &other);
      // Takes SQLite's write lock without changing anything. Others can still read the file but
      // cannot write to it.
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    MotionRecord big = New(300, 1);
    // 40000 is above the 32767 a channel column can hold. The bad row is the second of the paste,
    // so the good first one has to be taken back as well.
    if (what == "fit") big.positions[15] = 40000;
    if (what == "foreign")  // the row another program took out is one of the two moved
      QVERIFY_THROWS_EXCEPTION(CEngineError, history.Move(2, 3));
    else
      QVERIFY_THROWS_EXCEPTION(CEngineError, history.Paste(1, {New(300, 5), big}));
    // The lock is released before the checks, since the undo further down has to write to the
    // file.
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    QCOMPARE(StoredRows(path), before);
    QCOMPARE(RowSetPoses(), rowSet);
    // Also holds in the foreign case: the failed move must not drop the vanished row from memory.
    QCOMPARE(g_recordset.GetRecordCount(), 4);
    // The history is as it was: the move before is still the one to undo.
    QCOMPARE(history.Undo().kind, RowChange::Kind::Moved);
    QCOMPARE(Totals(path), what == "foreign" ? (QList<int>{1000, 1001, 1002}) : (QList<int>{1000, 1001, 1002, 1003}));
  }

  void pasteOfManyRowsKeepsTheirOrder_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("1 row") << 1;
    QTest::newRow("100 rows") << 100;
  }
  void pasteOfManyRowsKeepsTheirOrder() {
    QFETCH(int, count);
    const QString path = NextPath();
    MakeSequence(path, 3);
    std::vector<MotionRecord> rows;
    // Each row has its own step time, which makes any change of order visible, and i % 251 keeps
    // channel 1 within 0 to 250.
    for (int i = 0; i < count; ++i) rows.push_back(New(120 + i, i % 251));
    const ParsedRows parsed = RowsFromText(RowsToText(rows));
    QCOMPARE(parsed.why, QString());
    QCOMPARE(int(parsed.rows.size()), count);
    CEditHistory history(g_recordset);
    // The last number is the last row pasted: 1 + count - 1 = count.
    QCOMPARE(history.Paste(1, parsed.rows), (RowChange{RowChange::Kind::Inserted, 1, count, -1, count}));
    const QList<QList<int>> file = PoseRows(path);
    QCOMPARE(file.size(), 3 + count);
    for (int i = 0; i < count; ++i) QCOMPARE(file[1 + i], PoseOf(rows[size_t(i)]));
    // The made rows on both sides of the paste are still the ones with step times 200 and 202.
    QCOMPARE(file[0][0], 200);
    QCOMPARE(file.back()[0], 202);
  }

  void clipboardTextThatIsNotRowsIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    // A good line is 17 numbers with tabs between them: the step time and 16 channels. The bad
    // rows depart from it in one respect.
    const QString good = "500" + QString("\t100").repeated(16);
    QTest::newRow("empty") << "" << U("剪贴板中没有文字。");
    QTest::newRow("blank lines") << "\n \r\n" << U("剪贴板中没有文字。");
    QTest::newRow("16 values") << "500" + QString("\t100").repeated(15) << U("第1行有16个数值，应为17个。");
    QTest::newRow("18 values") << good + "\t1" << U("第1行有18个数值，应为17个。");
    QTest::newRow("comma separated") << QString("500") + QString(",100").repeated(16) << U("第1行有1个数值，应为17个。");
    // The last "100" is replaced by "1.5". The first line is good, so the message has to count
    // lines and name the right one.
    QTest::newRow("second line bad") << good + "\n" + good.left(good.size() - 3) + "1.5"
                                     << U("第2行的通道16“1.5”不是整数。");
    QTest::newRow("a header") << U("时间") + QString("\t100").repeated(16) << U("第1行的时间“时间”不是整数。");
    // The empty field still counts, which makes 17 fields, so the complaint is about the value and
    // not the number of values.
    QTest::newRow("empty field") << "500\t\t" + QString("100\t").repeated(14) + "100" << U("第1行的通道1“”不是整数。");
    // This and the next three rows lie one step outside the 16-bit range, at both ends, for the
    // time and for a channel.
    QTest::newRow("time -32769") << "-32769" + QString("\t100").repeated(16)
                                 << U("第1行的时间为-32769，不在-32768到32767之间。");
    QTest::newRow("time 32768") << "32768" + QString("\t100").repeated(16)
                                << U("第1行的时间为32768，不在-32768到32767之间。");
    QTest::newRow("channel 32768") << "500\t32768" + QString("\t100").repeated(15)
                                   << U("第1行的通道1为32768，不在-32768到32767之间。");
    QTest::newRow("channel -32769") << "500" + QString("\t100").repeated(15) + "\t-32769"
                                    << U("第1行的通道16为-32769，不在-32768到32767之间。");
    // Too long for a 64-bit conversion, yet made of digits only, so it is reported as out of range
    // and not as "not an integer".
    QTest::newRow("beyond 64 bits") << "500\t99999999999999999999" + QString("\t100").repeated(15)
                                    << U("第1行的通道1为99999999999999999999，不在-32768到32767之间。");
  }
  void clipboardTextThatIsNotRowsIsRefused() {
    QFETCH(QString, text);
    QFETCH(QString, why);
    const ParsedRows parsed = RowsFromText(text);
    QCOMPARE(parsed.why, why);
    // The text is refused as a whole: a good first line before a bad one is not handed out either.
    QVERIFY(parsed.rows.empty());
  }

  void clipboardTextFromASpreadsheetIsRows() {
    // CR LF line ends, spaces around values, a last line end, the range ends.
    const ParsedRows parsed = RowsFromText(" 120 \t0" + QString("\t250").repeated(15) + "\r\n5000" +
                                           QString("\t+7").repeated(16) + "\r\n");
    QCOMPARE(parsed.why, QString());
    // The line end after the last row does not start a third one.
    QCOMPARE(int(parsed.rows.size()), 2);
    QCOMPARE(parsed.rows[0].stepTime, 120);
    QCOMPARE(parsed.rows[0].positions[0], 0);
    QCOMPARE(parsed.rows[0].positions[15], 250);
    QCOMPARE(parsed.rows[1].stepTime, 5000);
    QCOMPARE(parsed.rows[1].positions[7], 7);
    // The total time 1003 is left out of the text: 203, then the channels 3, 0, 103 to 116, and a
    // line feed.
    QCOMPARE(RowsToText({Made(3)}), "203\t3\t0" + QString("\t10%1").arg(3) + [] {
      QString s;
      for (int k = 4; k <= 16; ++k) s += QString("\t%1").arg(100 + k);
      return s;
    }() + "\n");
  }

  void theHistoryBelongsToTheOpenFile() {
    const QString path = NextPath();
    MakeSequence(path, 3);
    CEditHistory history(g_recordset);
    history.Move(0, 1);
    QVERIFY(history.CanUndo());
    // The path is the same, so the history must notice the opening itself and not compare file
    // names.
    OpenSequenceDatabase(path);  // the same file opened again: a new history all the same
    QVERIFY(!history.CanUndo());
    QCOMPARE(history.Undo(), RowChange{});
    // Only the history is dropped; the move already made stays in the file.
    QCOMPARE(Totals(path), (QList<int>{1001, 1000, 1002}));
    history.Move(1, 2);
    // Creating another file ends the history as well, just like opening one.
    CreateSequenceDatabase(NextPath());
    QVERIFY(!history.CanUndo());
    OpenSequenceDatabase(path);
    history.Delete(0);
    history.Clear();
    QVERIFY(!history.CanUndo());
  }

  void commandsOnRowsThatDoNotExistFail() {
    MakeSequence(NextPath(), 2);
    CEditHistory history(g_recordset);
    // With two rows the valid places are 0 and 1, and 2 only for an insert, where it means the
    // end. The failed commands must leave nothing to undo.
    QVERIFY_THROWS_EXCEPTION(CEngineError, history.Move(0, -1));
    QVERIFY_THROWS_EXCEPTION(CEngineError, history.Move(1, 2));
    QVERIFY_THROWS_EXCEPTION(CEngineError, history.Move(0, 2));
    QVERIFY_THROWS_EXCEPTION(CEngineError, history.Insert(3, New(300, 1)));
    QVERIFY_THROWS_EXCEPTION(CEngineError, history.Delete(2));
    QVERIFY_THROWS_EXCEPTION(CEngineError, history.Modify(-1, 300, Pose{}));
    QVERIFY(!history.CanUndo());
  }

  // Children move rows 200 times and are killed at random moments; the file
  // each leaves is the state before or after one move, never between.
  void aProcessKilledDuringMovesLeavesAWholeState() {
    const int kRows = 20, kMoves = 200;
    const QString made = NextPath();
    MakeSequence(made, kRows);
    // An SQLite connection must not be carried across fork(), so the file is closed before it is
    // copied and the children start.
    CloseSequenceDatabase();
    QRandomGenerator plan(11);
    std::vector<std::pair<int, int>> moves;
    // states[m] is the order after m moves, 201 states in all, worked out without the code under
    // test.
    QList<QList<int>> states{Totals(made)};
    for (int m = 0; m < kMoves; ++m) {
      const int from = int(plan.bounded(kRows));
      // The target is always a neighbour: row 0 can only go down, row 19 only up, and the others
      // go either way. Such a move is the same as swapping two rows.
      const int to = from == 0 ? 1 : from == kRows - 1 ? from - 1 : from + (plan.bounded(2) ? 1 : -1);
      moves.emplace_back(from, to);
      QList<int> next = states.back();
      next.swapItemsAt(from, to);
      states << next;
    }

    // Unlike the plan of moves, the moments of the kills differ from run to run, so repeated runs
    // try other points.
    QRandomGenerator when(QRandomGenerator::global()->generate());
    for (int trial = 0; trial < 10; ++trial) {
      const QString path = m_dir.filePath(QStringLiteral("killed%1.mdb").arg(trial));
      QVERIFY(QFile::copy(made, path));
      int pipeFds[2];
      QCOMPARE(::pipe(pipeFds), 0);
      const pid_t child = ::fork();
      QVERIFY(child >= 0);
      // The child leaves by _exit or by the signal, never by returning, or it would go on running
      // the tests and clean up the parent's temporary folder.
      if (child == 0) {  // moves, telling the parent after each one is in the file
        ::close(pipeFds[0]);
        try {
          OpenSequenceDatabase(path);
          CEditHistory history(g_recordset);
          for (const auto& [from, to] : moves) {
            // The byte goes out only after Move returned, so a counted move is one already in the
            // file. With all moves done the child pauses, so that there is still a process to
            // kill.
            history.Move(from, to);
            if (::write(pipeFds[1], "m", 1) != 1) ::_exit(4);
          }
        } catch (...) {
          ::_exit(3);
        }
        ::pause();
        ::_exit(0);
      }
      ::close(pipeFds[1]);
      // 0 to 200 moves are awaited, then up to 4 ms more pass, so the kill can land inside a move.
      const int waitFor = int(when.bounded(kMoves + 1));
      int told = 0;
      char buf[256];
      while (told < waitFor) {
        const ssize_t n = ::read(pipeFds[0], buf, 1);
        if (n <= 0) break;
        told += int(n);
      }
      ::usleep(useconds_t(when.bounded(4000)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      // Collects the bytes written between the last read and the kill. The loop ends because the
      // child is dead and the parent has closed its own copy of the write end.
      for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) told += int(n);
      ::close(pipeFds[0]);
      QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the child failed before it was killed");

      const QList<int> left = Totals(path);  // a hot journal is rolled back here
      // The search starts at `told` because the same order can come up again when a move is taken
      // back by a later one. `told + 1` is right too: the child may die after a move is stored but
      // before it has told so.
      const int state = int(states.indexOf(left, told));
      QVERIFY2(state == told || state == told + 1,
               qPrintable(QStringLiteral("trial %1: %2 moves told, file is state %3").arg(trial).arg(told).arg(state)));
      QCOMPARE(PoseRows(path).size(), kRows);
      OpenSequenceDatabase(path);  // and the program goes on with it
      CEditHistory history(g_recordset);
      history.Move(0, 1);
      CloseSequenceDatabase();
    }
  }

  void marksOfRatesAroundFourHundredAndTheFirstRow_data() {
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<int>("from");  // -1: the first row, from 125
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("tooFast");
    QTest::addColumn<int>("shortest");
    // A change of 100 in 250 ms is 400 per second. In 249 ms it is 401.6, cut to 401, which is too
    // fast; 250 is then the shortest time that will do.
    QTest::newRow("rate 400") << 250 << 25 << 125 << 400 << false << 0;
    QTest::newRow("rate 401") << 249 << 25 << 125 << 401 << true << 250;
    QTest::newRow("first row, rate 400") << 250 << -1 << 225 << 400 << false << 0;
    QTest::newRow("first row, rate 401") << 249 << -1 << 25 << 401 << true << 250;
    QTest::newRow("first row at 125") << 120 << -1 << 125 << 0 << false << 0;
    // 250 in 624 ms is 400.6, cut to 400 and just allowed, while 623 ms gives 401.
    QTest::newRow("250 in 120 ms") << 120 << 0 << 250 << 2083 << true << 624;
    QTest::newRow("step time 0") << 0 << 0 << 250 << 0 << false << 0;
    // Beyond 0..250 the board gets 250: 250 -> 300 moves nothing, 150 -> 300 moves 100.
    QTest::newRow("beyond 250, unchanged on the wire") << 120 << 250 << 300 << 0 << false << 0;
    QTest::newRow("beyond 250, as far as 250") << 250 << 150 << 300 << 400 << false << 0;
  }
  void marksOfRatesAroundFourHundredAndTheFirstRow() {
    QFETCH(int, stepTime);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, rate);
    QFETCH(bool, tooFast);
    QFETCH(int, shortest);
    Pose before;
    // The other channels keep their value, so any mark or rate must come from index 4, the fifth
    // channel. The first row has no row before it and is measured from 125.
    before.fill(from < 0 ? 125 : 90);
    before[4] = from < 0 ? 125 : from;
    Pose pose = before;
    pose[4] = to;
    const MoveMarks m = from < 0 ? MarksOf(nullptr, stepTime, pose) : MarksOf(&before, stepTime, pose);
    // Channel index 4 is bit 4, the value 16. It is set by what reaches the board: from 250 to 300
    // both ends are 250, so nothing has changed.
    QCOMPARE(m.changed, quint16(WirePosition(to) == (from < 0 ? 125 : from) ? 0 : 1u << 4));
    QCOMPARE(m.tooFast, quint16(tooFast ? 1u << 4 : 0));
    QCOMPARE(m.rates[4], rate);
    QCOMPARE(m.shortestStepTime, shortest);
    // The export gives such a channel no rate code exactly when it is marked.
    QByteArray items;
    int last = from < 0 ? 125 : from;
    AppendItem(items, 4, to, last, stepTime);
    // An item takes 3 bytes with a rate code and 2 without, so its size shows whether the export
    // and the marks agree.
    if (WirePosition(to) != (from < 0 ? 125 : from)) QCOMPARE(items.size(), tooFast ? 2 : 3);
    else QVERIFY(items.isEmpty());
    // Checks the shortest time from both sides: it keeps to 400, and one millisecond less does
    // not.
    if (shortest) {
      QVERIFY(RateOf(qAbs(to - (from < 0 ? 125 : from)), shortest) <= 400);
      QVERIFY(RateOf(qAbs(to - (from < 0 ? 125 : from)), shortest - 1) > 400);
    }
  }

  void shortestStepTimeIsTheFirstThatKeepsTheRateWithin400() {
    // Covers each distance possible between 0 and 250.
    for (int diff = 1; diff <= 250; ++diff) {
      const int t = ShortestStepTime(diff);
      QVERIFY(RateOf(diff, t) <= 400);
      // The test for 1 comes first so that RateOf is not asked about a step time of 0.
      QVERIFY(t == 1 || RateOf(diff, t - 1) > 400);
    }
    // No movement needs no time, and the direction of a move makes no difference.
    QCOMPARE(ShortestStepTime(0), 0);
    QCOMPARE(ShortestStepTime(-100), ShortestStepTime(100));
  }
};

QTEST_GUILESS_MAIN(TestRowEdits)
#include "tst_rowedits.moc"
