// The eases of rows kept in the sequence file beside "DataTable": they follow
// their rows through every edit and its undo and redo, setting one is one
// step of the history, and a reader of "DataTable" sees the same rows and
// columns whatever eases are set.
#include "sequence/EaseStore.h"
#include "sequence/EditHistory.h"
#include "sequence/SequenceDb.h"
#include "support/SequenceFile.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sqlite3.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Row i of the numbered sequence is named by "总时间" 1000 + i.
QList<int> Names() {
  QList<int> names;
  for (g_recordset.MoveFirst(); !g_recordset.IsEOF(); g_recordset.MoveNext())
    names << g_recordset.GetFieldValue(kColTotalTime);
  return names;
}

// Each row's ease by its name; rows the fixture does not name are Linear.
QList<int> EasesByName(const QMap<int, Ease>& named) {
  QList<int> out;
  for (int name : Names()) out << int(named.value(name, Ease::Linear));
  return out;
}

QList<int> Eases() {
  QList<int> out;
  for (Ease e : g_recordset.Eases()) out << int(e);
  return out;
}

MotionRecord NewRow(int totalTime) {
  MotionRecord r;
  r.stepTime = 300;
  r.totalTime = totalTime;
  r.positions.fill(90);
  return r;
}

// What an old reader sees: the columns of "DataTable" (PRAGMA) and its rows.
QStringList TableColumns(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  QStringList columns;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA table_info(DataTable)", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + u' ' +
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return columns;
}

bool HasEaseTable(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  const bool has = EaseStore::TableExists(db);
  sqlite3_close(db);
  return has;
}

}  // namespace

using Edit = std::function<void(CEditHistory&)>;
Q_DECLARE_METATYPE(Edit)

class TestEaseStore : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { CloseSequenceDatabase(); }
  void easesFollowTheirRows_data();
  void easesFollowTheirRows();
  void settingAnEaseIsOneStepAndTheTableComesWithTheFirst();
  void anOldReaderSeesTheSameTable();
  void anEntryLeftByAnotherProgramPassesToNoRow();
};

void TestEaseStore::easesFollowTheirRows_data() {
  QTest::addColumn<Edit>("edit");
  // Rows 0..7 have rowids 1..8: an insert between them renumbers a side.
  QTest::newRow("insert in the middle") << Edit([](CEditHistory& h) { h.Insert(3, NewRow(1)); });
  QTest::newRow("insert at the top") << Edit([](CEditHistory& h) { h.Insert(0, NewRow(1)); });
  QTest::newRow("add at the end") << Edit([](CEditHistory& h) { h.Add(NewRow(1)); });
  QTest::newRow("paste near the end") << Edit([](CEditHistory& h) { h.Paste(6, {NewRow(1), NewRow(2)}); });
  QTest::newRow("delete an eased row") << Edit([](CEditHistory& h) { h.Delete(1); });
  QTest::newRow("delete rows") << Edit([](CEditHistory& h) { h.DeleteRows({0, 3, 6}); });
  QTest::newRow("move up") << Edit([](CEditHistory& h) { h.Move(3, 2); });
  QTest::newRow("move rows down") << Edit([](CEditHistory& h) { h.MoveRows({1, 2, 5}, 1); });
  QTest::newRow("replace") << Edit([](CEditHistory& h) { h.Replace(2, 3, {NewRow(1)}); });
  QTest::newRow("split") << Edit([](CEditHistory& h) { h.SplitRow(3, NewRow(1), 200); });
  QTest::newRow("modify") << Edit([](CEditHistory& h) { h.Modify(1, 400, Pose{}); });
}

void TestEaseStore::easesFollowTheirRows() {
  QFETCH(Edit, edit);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 8);
  OpenSequenceDatabase(path);
  CEditHistory history(g_recordset);
  history.SetEases({1, 3}, Ease::In);
  history.SetEases({4}, Ease::HoldJump);
  history.SetEases({7}, Ease::InOut);
  const QMap<int, Ease> named{{1001, Ease::In}, {1003, Ease::In}, {1004, Ease::HoldJump}, {1007, Ease::InOut}};
  const QList<int> before = Eases();
  QCOMPARE(before, EasesByName(named));

  edit(history);
  const QList<int> after = Eases();
  QCOMPARE(after, EasesByName(named));
  QVERIFY(history.Undo().kind != RowChange::Kind::None);
  QCOMPARE(Eases(), before);
  history.Redo();
  QCOMPARE(Eases(), after);
  // As the file holds them, read afresh.
  CloseSequenceDatabase();
  OpenSequenceDatabase(path);
  QCOMPARE(Eases(), after);
  QCOMPARE(Eases(), EasesByName(named));
}

void TestEaseStore::settingAnEaseIsOneStepAndTheTableComesWithTheFirst() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 4);
  OpenSequenceDatabase(path);
  CEditHistory history(g_recordset);
  QCOMPARE(Eases(), (QList<int>{0, 0, 0, 0}));
  // Linear on rows that are Linear: nothing to do, no table, no step.
  QCOMPARE(history.SetEases({0, 2}, Ease::Linear).kind, RowChange::Kind::None);
  QVERIFY(!HasEaseTable(path));
  QVERIFY(!history.CanUndo());

  const RowChange set = history.SetEases({2, 0}, Ease::Out);
  QCOMPARE(set.kind, RowChange::Kind::Rewritten);
  QCOMPARE(set.select, 0);
  QVERIFY(HasEaseTable(path));
  QCOMPARE(Eases(), (QList<int>{2, 0, 2, 0}));
  history.SetEases({0, 1}, Ease::InOut);
  QCOMPARE(Eases(), (QList<int>{3, 3, 2, 0}));
  history.SetEases({2}, Ease::Linear);
  QCOMPARE(Eases(), (QList<int>{3, 3, 0, 0}));
  history.Undo();
  QCOMPARE(Eases(), (QList<int>{3, 3, 2, 0}));
  history.Undo();
  QCOMPARE(Eases(), (QList<int>{2, 0, 2, 0}));
  history.Undo();
  QCOMPARE(Eases(), (QList<int>{0, 0, 0, 0}));
  QVERIFY(!history.CanUndo());
  history.Redo();
  QCOMPARE(Eases(), (QList<int>{2, 0, 2, 0}));
}

void TestEaseStore::anOldReaderSeesTheSameTable() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 5);
  const QStringList rows = StoredRows(path);
  const QStringList columns = TableColumns(path);
  QCOMPARE(columns.size(), 18);
  OpenSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    history.SetEases({0, 1, 2, 3, 4}, Ease::InOut);
    history.SetEases({2}, Ease::HoldJump);
    history.Move(2, 3);
    history.Undo();
  }
  CloseSequenceDatabase();
  QVERIFY(HasEaseTable(path));
  QCOMPARE(StoredRows(path), rows);  // every rowid and cell as it was
  QCOMPARE(TableColumns(path), columns);
  // A file without the table opens as before: every row Linear.
  ExecOnFile(path, QStringLiteral("DROP TABLE RowEase"));
  OpenSequenceDatabase(path);
  QCOMPARE(Eases(), (QList<int>{0, 0, 0, 0, 0}));
}

void TestEaseStore::anEntryLeftByAnotherProgramPassesToNoRow() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 3);
  OpenSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    history.SetEases({1, 2}, Ease::In);
  }
  CloseSequenceDatabase();
  // A program that knows nothing of eases deletes the eased rows: their entries stay behind.
  ExecOnFile(path, QStringLiteral("DELETE FROM DataTable WHERE rowid>1"));
  OpenSequenceDatabase(path);
  QCOMPARE(Eases(), (QList<int>{0}));
  g_recordset.AddNew();  // the row set's own add takes a freed rowid
  g_recordset.SetFieldValue(kColStepTime, 200);
  g_recordset.Update();
  QCOMPARE(Eases(), (QList<int>{0, 0}));
  CEditHistory history(g_recordset);
  history.Add(NewRow(5));  // and the history's add the other
  QCOMPARE(Eases(), (QList<int>{0, 0, 0}));
}

QTEST_GUILESS_MAIN(TestEaseStore)
#include "tst_ease_store.moc"
