// Channels 17..128 of boards 2..8 in the sequence file beside "DataTable":
// they follow their rows through every edit and its undo and redo (rows
// compared in the SQLite file itself), a file of board 1 alone never gets
// their tables and its "DataTable" is the same as the other's, a row another
// program added holds the row before, and a row another program changed (the
// sqlite3 command line) is named at open with its channels kept.
#include "sequence/EditHistory.h"
#include "sequence/ExtraChannels.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "support/Requirement.h"
#include "support/SequenceFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kExtra = 32;  // boards 2 and 3

// Row named `name` ("总时间") carries channels 17.. at (name + c) % 250.
std::vector<int> ExtraOf(int name) {
  std::vector<int> v(kExtra);
  for (int c = 0; c < kExtra; ++c) v[size_t(c)] = (name + 7 * c) % 250;
  return v;
}

// Whether the edits' new rows carry channels 17.. (boards 2 and 3 in use).
bool g_rowsCarryExtra = true;

MotionRecord NewRow(int name) {
  MotionRecord r;
  r.stepTime = 300;
  r.totalTime = name;
  r.positions.fill(90);
  if (g_rowsCarryExtra) r.extra = ExtraOf(name);
  return r;
}

QStringList Lines(const QString& path, const QString& sql) {
  QStringList out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList cells;
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      out << cells.join(u',');
    }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Each row's name and its channels 17.., joined in the file by rowid, in row order.
QStringList ExtraByName(const QString& path) {
  QStringList out;
  QMap<QString, QStringList> byRow;
  for (const QString& l : Lines(path, QStringLiteral("SELECT d.rowid,e.通道,e.位置 FROM ExtraChannels e JOIN DataTable d "
                                                      "ON d.rowid=e.行 ORDER BY d.rowid,e.通道"))) {
    const QStringList f = l.split(u',');
    byRow[f[0]] << f[2];
  }
  for (const QString& l : Lines(path, QStringLiteral("SELECT rowid,总时间 FROM DataTable ORDER BY rowid")))
    out << l.section(u',', 1) + u':' + byRow.value(l.section(u',', 0, 0)).join(u' ');
  return out;
}

QString Expected(int name) {
  QStringList v;
  for (int x : ExtraOf(name)) v << QString::number(x);
  return QString::number(name) + u':' + v.join(u' ');
}

// Everything the file holds of the rows: every table, every rowid.
QStringList Everything(const QString& path) {
  QStringList all = StoredRows(path);
  all += Lines(path, QStringLiteral("SELECT 'x',* FROM ExtraChannels ORDER BY 行,通道"));
  all += Lines(path, QStringLiteral("SELECT 'd',* FROM ExtraRowDigest ORDER BY 行"));
  return all;
}

QStringList Tables(const QString& path) {
  return Lines(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
}

QByteArray FileHash(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Rows named 1000..1007 (MakeNumberedSequence), each given its channels 17.. by Modify.
void GiveExtras(CEditHistory& h) {
  for (int i = 0; i < g_recordset.GetRecordCount(); ++i) {
    GoToRow(i);
    const MotionRecord r = ReadRecord();
    h.Modify(i, r.stepTime, r.positions, ExtraOf(1000 + i));
  }
  h.Clear();
}

}  // namespace

using Edit = std::function<void(CEditHistory&)>;
Q_DECLARE_METATYPE(Edit)

class TestExtraChannels : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { CloseSequenceDatabase(); }
  void entriesFollowTheirRows_data();
  void entriesFollowTheirRows();
  void aFileOfBoardOneAloneKeepsItsTable_data() { entriesFollowTheirRows_data(); }
  void aFileOfBoardOneAloneKeepsItsTable();
  void aRowWithoutEntriesHoldsTheRowBefore();
  void aRowChangedByAnotherProgramIsNamedAndKept();
  void oddEntriesAreNamedAndLeftAlone();
  void entriesWithoutTheirRowGoBeforeARowIsAdded();
  void anOddEntryHoldsAsNone_data();
  void anOddEntryHoldsAsNone();
};

void TestExtraChannels::entriesFollowTheirRows_data() {
  QTest::addColumn<Edit>("edit");
  QTest::addColumn<QList<int>>("names");  // the rows' names afterwards
  QTest::newRow("insert in the middle") << Edit([](CEditHistory& h) { h.Insert(3, NewRow(1)); })
                                        << QList<int>{1000, 1001, 1002, 1, 1003, 1004, 1005, 1006, 1007};
  QTest::newRow("insert at the top") << Edit([](CEditHistory& h) { h.Insert(0, NewRow(1)); })
                                     << QList<int>{1, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007};
  QTest::newRow("add") << Edit([](CEditHistory& h) { h.Add(NewRow(1)); })
                       << QList<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1};
  QTest::newRow("paste") << Edit([](CEditHistory& h) { h.Paste(6, {NewRow(1), NewRow(2)}); })
                         << QList<int>{1000, 1001, 1002, 1003, 1004, 1005, 1, 2, 1006, 1007};
  QTest::newRow("delete") << Edit([](CEditHistory& h) { h.Delete(1); })
                          << QList<int>{1000, 1002, 1003, 1004, 1005, 1006, 1007};
  QTest::newRow("delete rows") << Edit([](CEditHistory& h) { h.DeleteRows({0, 3, 6}); })
                               << QList<int>{1001, 1002, 1004, 1005, 1007};
  QTest::newRow("move up") << Edit([](CEditHistory& h) { h.Move(3, 2); })
                           << QList<int>{1000, 1001, 1003, 1002, 1004, 1005, 1006, 1007};
  QTest::newRow("move rows down") << Edit([](CEditHistory& h) { h.MoveRows({1, 2, 5}, 1); })
                                  << QList<int>{1000, 1003, 1001, 1002, 1004, 1006, 1005, 1007};
  QTest::newRow("a recording pass") << Edit([](CEditHistory& h) { h.Replace(2, 3, {NewRow(1), NewRow(2)}); })
                                    << QList<int>{1000, 1001, 1, 2, 1005, 1006, 1007};
  QTest::newRow("split") << Edit([](CEditHistory& h) { h.SplitRow(3, NewRow(1), 200); })
                         << QList<int>{1000, 1001, 1002, 1, 1003, 1004, 1005, 1006, 1007};
  QTest::newRow("a step time") << Edit([](CEditHistory& h) { h.SetStepTime(4, 900); })
                               << QList<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007};
  QTest::newRow("a mirrored pose") << Edit([](CEditHistory& h) { h.ModifyPoses({{2, Pose{}}, {5, Pose{}}}); })
                                   << QList<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007};
}

void TestExtraChannels::entriesFollowTheirRows() {
  QFETCH(Edit, edit);
  QFETCH(QList<int>, names);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 8);
  OpenSequenceDatabase(path);
  CEditHistory history(g_recordset);
  GiveExtras(history);
  const QStringList before = Everything(path);

  edit(history);
  QStringList expected;
  for (int name : names) expected << Expected(name);
  QCOMPARE(ExtraByName(path), expected);
  // What the program reads back is what the file holds.
  CSequenceDocument doc;
  doc.SetExtraCentres(std::vector<int>(kExtra, 125));
  const std::vector<MotionRecord> records = doc.Records();
  QCOMPARE(int(records.size()), names.size());
  for (size_t i = 0; i < records.size(); ++i) QCOMPARE(records[i].extra, ExtraOf(records[i].totalTime));
  // Nothing is named amiss: every digest followed its row.
  QCOMPARE(doc.ExtraFindingsText(), QString());
  const QStringList after = Everything(path);

  history.Undo();
  QCOMPARE(Everything(path), before);
  history.Redo();
  QCOMPARE(Everything(path), after);
}

// The same edits on a file without channels beyond 16 make no table of
// theirs, and "DataTable" (every rowid and cell) ends as it does with them.
void TestExtraChannels::aFileOfBoardOneAloneKeepsItsTable() {
  QFETCH(Edit, edit);
  QTemporaryDir dir;
  const QString with = dir.filePath(QStringLiteral("with.mdb")), alone = dir.filePath(QStringLiteral("alone.mdb"));
  MakeNumberedSequence(with, 8);
  MakeNumberedSequence(alone, 8);
  const QStringList tablesBefore = Tables(alone);
  QVERIFY(!tablesBefore.contains(QStringLiteral("ExtraChannels")));

  OpenSequenceDatabase(with);
  {
    CEditHistory history(g_recordset);
    GiveExtras(history);
    edit(history);
  }
  CloseSequenceDatabase();
  QVERIFY(Tables(with).contains(QStringLiteral("ExtraChannels")));

  // Board 1 alone: the same edits, their new rows carrying no channel beyond 16.
  g_rowsCarryExtra = false;
  OpenSequenceDatabase(alone);
  {
    CEditHistory history(g_recordset);
    edit(history);
    history.Undo();
    history.Redo();
  }
  CloseSequenceDatabase();
  g_rowsCarryExtra = true;
  QCOMPARE(StoredRows(alone), StoredRows(with));
  QCOMPARE(Tables(alone), tablesBefore);
}

void TestExtraChannels::aRowWithoutEntriesHoldsTheRowBefore() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 2);
  OpenSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    history.Modify(1, 300, Pose{}, ExtraOf(7));
  }
  CloseSequenceDatabase();
  // Another program adds a row at the end and one at the top, knowing nothing of channels 17..
  QStringList channels;
  for (int k = 1; k <= 16; ++k) channels << QStringLiteral("通道%1").arg(k);
  const QString copy = QStringLiteral("INSERT INTO DataTable(rowid,时间,总时间,%1) SELECT %2,时间,%3,%1 FROM DataTable WHERE rowid=1");
  ExecOnFile(path, copy.arg(channels.join(u','), QStringLiteral("50"), QStringLiteral("9")));
  ExecOnFile(path, copy.arg(channels.join(u','), QStringLiteral("-5"), QStringLiteral("8")));
  OpenSequenceDatabase(path);
  CSequenceDocument doc;
  std::vector<int> centres(kExtra);
  for (int c = 0; c < kExtra; ++c) centres[size_t(c)] = 100 + c;
  doc.SetExtraCentres(centres);
  const std::vector<MotionRecord> rows = doc.Records();
  QCOMPARE(int(rows.size()), 4);
  QCOMPARE(rows[0].extra, centres);  // the first row: the centres
  QCOMPARE(rows[1].extra, centres);  // no entry: the row before
  QCOMPARE(rows[2].extra, ExtraOf(7));
  QCOMPARE(rows[3].extra, ExtraOf(7));  // no entry: the row before
}

void TestExtraChannels::aRowChangedByAnotherProgramIsNamedAndKept() {
  const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  PELMORA_REQUIRE(!sqlite.isEmpty(), QStringLiteral("the sqlite3 command line is missing: ") + InstallTestPackagesHint());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 5);
  OpenSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    GiveExtras(history);
  }
  CloseSequenceDatabase();
  QProcess p;
  p.start(sqlite, {path, QStringLiteral("UPDATE DataTable SET 通道3=77 WHERE 总时间 IN (1001,1003);")});
  QVERIFY(p.waitForFinished(10000));
  QCOMPARE(p.exitCode(), 0);
  const QByteArray hash = FileHash(path);

  OpenSequenceDatabase(path);
  CSequenceDocument doc;
  doc.SetExtraCentres(std::vector<int>(kExtra, 125));
  const QString said = doc.ExtraFindingsText();
  QVERIFY2(said.contains(QStringLiteral("2, 4")), qPrintable(said));
  const std::vector<MotionRecord> rows = doc.Records();
  for (size_t i = 0; i < rows.size(); ++i) QCOMPARE(rows[i].extra, ExtraOf(1000 + int(i)));  // kept, not guessed
  CloseSequenceDatabase();
  QCOMPARE(FileHash(path), hash);  // opening and reading wrote nothing
}

void TestExtraChannels::oddEntriesAreNamedAndLeftAlone() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 3);
  OpenSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    GiveExtras(history);
  }
  CloseSequenceDatabase();
  ExecOnFile(path, QStringLiteral("INSERT INTO ExtraChannels VALUES(1,200,5),(1,3,5),(999,20,5)"));
  const QByteArray hash = FileHash(path);
  OpenSequenceDatabase(path);
  CSequenceDocument doc;
  doc.SetExtraCentres(std::vector<int>(kExtra, 125));
  const QString said = doc.ExtraFindingsText();
  QVERIFY2(said.contains(u'2') && said.contains(u'1'), qPrintable(said));
  const ExtraStore::Findings f = g_recordset.ExtraFindings();
  QCOMPARE(f.outsideChannels, 2);
  QCOMPARE(f.withoutRow, 1);
  QVERIFY(f.changedRows.empty());
  const std::vector<MotionRecord> rows = doc.Records();
  for (size_t i = 0; i < rows.size(); ++i) QCOMPARE(rows[i].extra, ExtraOf(1000 + int(i)));
  CloseSequenceDatabase();
  QCOMPARE(FileHash(path), hash);
}

// What one query on the file answers, through a connection of its own.
qint64 CountOnFile(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  qint64 n = -1;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// Entries another program left without a row (of a rowid not there, of
// none, of a text) are gone once a row is added; every row's own stay.
void TestExtraChannels::entriesWithoutTheirRowGoBeforeARowIsAdded() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 3);
  OpenSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    GiveExtras(history);
  }
  CloseSequenceDatabase();
  ExecOnFile(path, QStringLiteral("INSERT INTO ExtraChannels VALUES(4,17,77),(999,17,5),(NULL,18,5),('x',19,5)"));
  OpenSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    MotionRecord r;
    r.stepTime = 300;
    r.extra = ExtraOf(5000);
    history.Add(r);
  }
  CSequenceDocument doc;
  doc.SetExtraCentres(std::vector<int>(kExtra, 125));
  const std::vector<MotionRecord> rows = doc.Records();
  QCOMPARE(int(rows.size()), 4);
  for (int i = 0; i < 3; ++i) QCOMPARE(rows[size_t(i)].extra, ExtraOf(1000 + i));
  QCOMPARE(rows[3].extra, ExtraOf(5000));
  CloseSequenceDatabase();
  QCOMPARE(CountOnFile(path, "SELECT count(*) FROM ExtraChannels WHERE NOT EXISTS "
                             "(SELECT 1 FROM DataTable WHERE DataTable.rowid=ExtraChannels.行)"),
           qint64(0));
  QCOMPARE(CountOnFile(path, "SELECT count(*) FROM ExtraChannels"), qint64(4 * kExtra));
}

// Another program's entries: row 1 channel 17 at 40, row 3 channel 18 at 60,
// and row 2 an entry `odd`: of no whole numbers, or of a channel outside
// those of the boards in use (17..48).
void TestExtraChannels::anOddEntryHoldsAsNone_data() {
  QTest::addColumn<QString>("odd");  // (通道, 位置) as SQL
  QTest::newRow("position none") << QStringLiteral("17,NULL");
  QTest::newRow("position a text") << QStringLiteral("17,'abc'");
  QTest::newRow("position a fraction") << QStringLiteral("17,12.5");
  QTest::newRow("channel a fraction") << QStringLiteral("17.5,99");
  QTest::newRow("channel of board 1") << QStringLiteral("3,99");
  QTest::newRow("channel beyond the boards in use") << QStringLiteral("60,99");
}

void TestExtraChannels::anOddEntryHoldsAsNone() {
  QFETCH(QString, odd);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.mdb"));
  MakeNumberedSequence(path, 3);
  ExecOnFile(path, QStringLiteral("CREATE TABLE ExtraChannels(行 INTEGER,通道 smallint,位置 smallint,PRIMARY KEY(行,通道))"));
  ExecOnFile(path, QStringLiteral("INSERT INTO ExtraChannels VALUES(1,17,40),(3,18,60),(2,%1)").arg(odd));
  OpenSequenceDatabase(path);
  CSequenceDocument doc;
  std::vector<int> centres(kExtra);
  for (int c = 0; c < kExtra; ++c) centres[size_t(c)] = 100 + c;
  doc.SetExtraCentres(centres);
  for (int read = 0; read < 2; ++read) {  // the connection's first read and a later one
    const std::vector<MotionRecord> rows = doc.Records();
    QCOMPARE(int(rows.size()), 3);
    std::vector<int> expected = centres;
    expected[0] = 40;
    QCOMPARE(rows[0].extra, expected);
    QCOMPARE(rows[1].extra, expected);  // the odd entry: the row before
    expected[1] = 60;
    QCOMPARE(rows[2].extra, expected);
  }
}

QTEST_GUILESS_MAIN(TestExtraChannels)
#include "tst_extra_channels.moc"
