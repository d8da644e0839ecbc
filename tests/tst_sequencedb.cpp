// The sequence database against real SQLite files: the table as created, row
// order through adds, edits and deletes, columns addressed by name, files
// that are not sequences, values that do not fit, durability and the copy.
#include "sequence/SequenceDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {
// A second, independent connection: what another program would see in the file.
class CRawDb {
 public:
  // SQLITE_OPEN_CREATE lets a test build a file from nothing. The other side of it is that a
  // mistyped path gives an empty database and no error.
  explicit CRawDb(const QString& path) {
    sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
  }
  // In expressions such as CRawDb(path).Column(...) the object is a temporary, so the connection
  // is closed again by the end of the statement and cannot hold a lock against the code being
  // tested.
  ~CRawDb() { sqlite3_close(m_db); }
  void Exec(const QString& sql) {
    char* err = nullptr;
    // QFAIL returns from Exec only; the calling test is marked as failed but continues.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
      // The text is copied out before sqlite3_free releases the buffer it came from.
      const QString why = QString::fromUtf8(err);
      sqlite3_free(err);
      QFAIL(qPrintable(why));
    }
  }
  // Every row of a query, each column as text.
  QList<QStringList> Rows(const QString& sql) {
    QList<QStringList> rows;
    sqlite3_stmt* st = nullptr;
    // A query that cannot be prepared yields no rows, and there is no statement to finalize.
    // Callers see an empty list, so a check expecting no rows cannot tell the two cases apart.
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList r;
      // For NULL, sqlite3_column_text returns a null pointer and QString::fromUtf8 turns that into
      // an empty string, so NULL and "" look the same in the result.
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      rows << r;
    }
    // Has to come before the connection is closed: sqlite3_close refuses with SQLITE_BUSY while a
    // statement is outstanding.
    sqlite3_finalize(st);
    return rows;
  }
  QStringList Column(const QString& sql) {
    QStringList out;
    for (const QStringList& r : Rows(sql)) out << r.value(0);
    return out;
  }

 private:
  sqlite3* m_db = nullptr;
};

QString U(const char* s) { return QString::fromUtf8(s); }

// Appends one row through the global record set, setting all 18 columns between AddNew and Update.
// Channel 1 takes the argument and channel k holds 100 + k, so channel 16 is 116; with a different
// value in each, swapped columns show up.
void AddRow(int stepTime, int channel1, int totalTime = 0) {
  g_recordset.AddNew();
  g_recordset.SetFieldValue(U("时间"), stepTime);
  g_recordset.SetFieldValue(U("总时间"), totalTime);
  for (int k = 1; k <= 16; ++k) g_recordset.SetFieldValue(U("通道%1").arg(k), k == 1 ? channel1 : 100 + k);
  g_recordset.Update();
}

// Walks the record set that the program uses, not the file. It ends past the last row, so a caller
// has to position again with GoToRow before reading a record.
QStringList StepTimesInRowSet() {
  QStringList out;
  for (g_recordset.MoveFirst(); !g_recordset.IsEOF(); g_recordset.MoveNext())
    out << QString::number(g_recordset.GetFieldValue(U("时间")));
  return out;
}

// New rows receive growing rowids here, so this order is the order of insertion that the sequence
// relies on.
const char* kOrderByRowid = "SELECT 时间 FROM DataTable ORDER BY rowid";
}  // namespace

class TestSequenceDb : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  // Runs after each test function and each data row. g_database and g_recordset are globals, so a
  // database left open would leak into the next test. The temporary folder is shared by all of
  // them too, which is why the tests use file names of their own.
  void cleanup() { CloseSequenceDatabase(); }

  void createMakesTheTableWithItsColumnsInOrder() {
    const QString path = m_dir.filePath("created.mdb");
    CreateSequenceDatabase(path);
    QVERIFY(IsSequenceOpen());
    // An empty record set is at its beginning and its end at once; with rows present the two
    // exclude each other, as movesStopAtBothEnds shows.
    QVERIFY(g_recordset.IsEOF() && g_recordset.IsBOF());
    QCOMPARE(g_recordset.GetRecordCount(), 0);

    CRawDb raw(path);
    // SQLite stores the CREATE text without its closing semicolon, so one is added before
    // comparing. The comparison fixes names, types and order exactly, down to the missing blanks
    // after the commas.
    QCOMPARE(raw.Column("SELECT sql FROM sqlite_master WHERE name='DataTable'").value(0) + u';',
             U("CREATE TABLE DataTable(时间 smallint,总时间 long,通道1 smallint,通道2 smallint,通道3 smallint,"
               "通道4 smallint,通道5 smallint,通道6 smallint,通道7 smallint,通道8 smallint,通道9 smallint,"
               "通道10 smallint,通道11 smallint,通道12 smallint,通道13 smallint,通道14 smallint,"
               "通道15 smallint,通道16 smallint);"));
    QStringList expected{U("时间"), U("总时间")};
    for (int k = 1; k <= 16; ++k) expected << U("通道%1").arg(k);
    // cid is the position of a column in the table, so this checks the order as SQLite itself
    // parsed it.
    QCOMPARE(raw.Column("SELECT name FROM pragma_table_info('DataTable') ORDER BY cid"), expected);
    // In "delete" mode SQLite removes the journal at each commit, so between changes the sequence
    // is a single file that can be copied or moved by itself.
    QCOMPARE(raw.Column("PRAGMA journal_mode"), QStringList{"delete"});
    // Nothing of the build is left beside the file.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"created.mdb"});
  }

  void createRefusesAnExistingFileAndKeepsTheOpenOne() {
    const QString open = m_dir.filePath("open.mdb");
    CreateSequenceDatabase(open);
    // Gives the open sequence a row, so that losing it to the refused creation would be noticed.
    AddRow(500, 1);
    const QString other = m_dir.filePath("taken.mdb");
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();

    // Without the second argument an existing file is refused, whatever it contains; replacing has
    // to be asked for with true.
    QVERIFY_THROWS_EXCEPTION(CEngineError, CreateSequenceDatabase(other));
    f.open(QIODevice::ReadOnly);
    QCOMPARE(f.readAll(), QByteArray("keep me"));
    // The refusal must come before the globals are touched: the path is still the old one and the
    // next row goes there.
    QCOMPARE(g_database.Path(), open);
    AddRow(600, 2);
    QCOMPARE(CRawDb(open).Column(kOrderByRowid), (QStringList{"500", "600"}));
  }

  void createReplacingGivesAnEmptyTable() {
    const QString path = m_dir.filePath("replace.mdb");
    CreateSequenceDatabase(path);
    AddRow(500, 1);
    CreateSequenceDatabase(path, true);  // the open file itself
    // The row 500 must be gone from the record set as well as from the file, otherwise 700 would
    // not be the only row below.
    QCOMPARE(g_recordset.GetRecordCount(), 0);
    AddRow(700, 3);
    QCOMPARE(CRawDb(path).Column(kOrderByRowid), QStringList{"700"});
  }

  void rowsKeepInsertionOrderThroughEdits() {
    const QString path = m_dir.filePath("order.mdb");
    CreateSequenceDatabase(path);
    // Each row has three related values: 140 gets channel 1 = 14 and a total of 1400, so a row can
    // be recognised after others have moved.
    for (int t : {120, 140, 160, 180, 200}) AddRow(t, t / 10, t * 10);
    GoToRow(1);  // modify the second row: it keeps its place and its "总时间"
    // Only one field is set between Edit and Update. The others have to keep their stored values,
    // which the total of 1400 confirms further down.
    g_recordset.Edit();
    g_recordset.SetFieldValue(U("时间"), 999);
    g_recordset.Update();
    GoToRow(0);  // delete the first: the gap closes
    g_recordset.Delete();
    AddRow(220, 22);  // joins the end

    // From 120, 140, 160, 180, 200 the second becomes 999, the first goes and 220 is appended.
    const QStringList expected{"999", "160", "180", "200", "220"};
    QCOMPARE(StepTimesInRowSet(), expected);
    QCOMPARE(CRawDb(path).Column(kOrderByRowid), expected);
    // With the first row deleted, the edited one is now at the top. Its total is still the 140 *
    // 10 it was added with.
    QCOMPARE(CRawDb(path).Column("SELECT 总时间 FROM DataTable ORDER BY rowid").value(0), "1400");
    OpenSequenceDatabase(path);  // read back from the file
    QCOMPARE(StepTimesInRowSet(), expected);
    // Rows count from 0, so this is the fifth and last. positions[0] is channel 1 (22) and
    // positions[15] is channel 16 (100 + 16).
    GoToRow(4);
    const MotionRecord r = ReadRecord();
    QCOMPARE(r.stepTime, 220);
    QCOMPARE(r.positions[0], 22);
    QCOMPARE(r.positions[15], 116);
  }

  void columnsInAnotherOrderReadAndWriteTheSame() {
    const QString path = m_dir.filePath("shuffled.mdb");
    {
      // The inner scope closes this connection before the program opens the file.
      CRawDb raw(path);
      // An additional column comes first, the channels run from 16 down to 1 and the times come
      // last. Code that took columns by position would read nearly everything wrongly.
      QStringList cols{U("备注 text")};
      for (int k = 16; k >= 1; --k) cols << U("通道%1 smallint").arg(k);
      cols << U("总时间 long") << U("时间 smallint");
      raw.Exec(U("CREATE TABLE DataTable(%1);").arg(cols.join(',')));
      QStringList names, values;
      // The comma operator keeps both appends in the loop body, so names and values stay in step:
      // channel 3 is paired with 30.
      for (int k = 1; k <= 16; ++k) names << U("通道%1").arg(k), values << QString::number(k * 10);
      raw.Exec(U("INSERT INTO DataTable(备注,时间,总时间,%1) VALUES('x',300,40,%2);")
                   .arg(names.join(','), values.join(',')));
    }
    OpenSequenceDatabase(path);
    GoToRow(0);
    const MotionRecord r = ReadRecord();
    QCOMPARE(r.stepTime, 300);
    for (int k = 1; k <= 16; ++k) QCOMPARE(r.positions[size_t(k - 1)], k * 10);

    // Writing has to go by name too. The second row shows 400, 80, channel 1 = 7 and channel 16 =
    // 116, while the additional column, which AddRow does not know, stays NULL and reads as "".
    AddRow(400, 7, 80);
    CRawDb raw(path);
    QCOMPARE(raw.Rows(U("SELECT 时间,总时间,通道1,通道16,备注 FROM DataTable ORDER BY rowid")).value(1),
             (QStringList{"400", "80", "7", "116", ""}));
  }

  void filesThatAreNotSequencesFailAndTheOpenOneStays_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fragment");  // part of the engine's description
    QTest::newRow("not a database") << "text" << "not a database";
    QTest::newRow("no DataTable") << "CREATE TABLE Other(a int);" << "DataTable";
    QStringList cols{U("时间 smallint"), U("总时间 long")};
    // Leaves out channel 7 alone, so the error has to name the very column that is absent and not
    // just reject the table.
    for (int k = 1; k <= 16; ++k)
      if (k != 7) cols << U("通道%1 smallint").arg(k);
    QTest::newRow("missing column") << U("CREATE TABLE DataTable(%1);").arg(cols.join(',')) << U("通道7");
    // An empty setup makes no file at all; the loading code must report that and not create one.
    QTest::newRow("missing file") << "" << "unable to open";
  }
  void filesThatAreNotSequencesFailAndTheOpenOneStays() {
    QFETCH(QString, setup);
    QFETCH(QString, fragment);
    // The data tag goes into the names because all data rows share the folder, and
    // CreateSequenceDatabase would refuse a file left by the row before.
    const QString good = m_dir.filePath(QString("good-%1.mdb").arg(QTest::currentDataTag()));
    CreateSequenceDatabase(good);
    AddRow(500, 1);
    const QString bad = m_dir.filePath(QString("bad-%1.mdb").arg(QTest::currentDataTag()));
    if (setup == "text") {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(4096, 'x'));
    } else if (!setup.isEmpty()) {
      // The temporary closes its connection at the end of this statement, so the file is free when
      // OpenSequenceDatabase reaches it.
      CRawDb(bad).Exec(setup);
    }

    // Written out as try and catch because the description is checked too, which the macro for
    // exceptions does not hand over.
    try {
      OpenSequenceDatabase(bad);
      QFAIL("the file was taken for a sequence");
    } catch (const CEngineError& e) {
      QVERIFY2(e.description.contains(fragment), qPrintable(e.description));
    }
    // A failed open must leave both globals on the old file: same path, one row, and a further row
    // still accepted.
    QCOMPARE(g_database.Path(), good);
    QCOMPARE(g_recordset.GetRecordCount(), 1);
    AddRow(600, 2);
    QCOMPARE(CRawDb(good).Column(kOrderByRowid), (QStringList{"500", "600"}));
  }

  void valuesThatDoNotFitAreRefused_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("fits");
    // SQLite would store any of these integers whatever type the column declares, so the limit has
    // to be enforced by the record set. The pairs sit on either side of the 16-bit and 32-bit
    // bounds: 32767 fits, 32768 does not.
    QTest::newRow("时间 32767") << U("时间") << qint64(32767) << true;
    QTest::newRow("时间 32768") << U("时间") << qint64(32768) << false;
    QTest::newRow("时间 -32768") << U("时间") << qint64(-32768) << true;
    QTest::newRow("时间 -32769") << U("时间") << qint64(-32769) << false;
    QTest::newRow("通道16 40000") << U("通道16") << qint64(40000) << false;
    QTest::newRow("总时间 2147483647") << U("总时间") << qint64(2147483647) << true;
    QTest::newRow("总时间 2147483648") << U("总时间") << qint64(2147483648LL) << false;
    QTest::newRow("总时间 -2147483649") << U("总时间") << qint64(-2147483649LL) << false;
  }
  void valuesThatDoNotFitAreRefused() {
    QFETCH(QString, column);
    QFETCH(qint64, value);
    QFETCH(bool, fits);
    // Blanks are taken out of the tag, giving names such as range时间32767.mdb.
    const QString path = m_dir.filePath(QString("range%1.mdb").arg(QTest::currentDataTag()).remove(' '));
    CreateSequenceDatabase(path);
    AddRow(500, 1);

    // The same value is tried first in a new row and then in an edit of the existing row. In the
    // refused case the new row is simply abandoned, and GoToRow and Edit must still work after it.
    for (bool edit : {false, true}) {
      if (edit) {
        GoToRow(0);
        g_recordset.Edit();
      } else {
        g_recordset.AddNew();
      }
      if (!fits) {
        // The refusal comes from SetFieldValue itself, before Update, so there is never a
        // truncated value waiting to be written.
        QVERIFY_THROWS_EXCEPTION(CEngineError, g_recordset.SetFieldValue(column, value));
        continue;
      }
      g_recordset.SetFieldValue(column, value);
      g_recordset.Update();
    }
    CRawDb raw(path);
    const QStringList stored = raw.Column(U("SELECT %1 FROM DataTable ORDER BY rowid").arg(column));
    if (fits) {
      QCOMPARE(stored.size(), 2);
      // The edit went to row 0 and the added row follows it, so both must hold the value exactly.
      QCOMPARE(stored.value(0), QString::number(value));  // the edit
      QCOMPARE(stored.value(1), QString::number(value));  // the add
    } else {
      // Looks at the step time even when another column was tried: the single 500 shows that
      // neither the new row nor the edit reached the file.
      QCOMPARE(raw.Column(kOrderByRowid), QStringList{"500"});  // nothing written
      QCOMPARE(g_recordset.GetRecordCount(), 1);
    }
  }

  void movesStopAtBothEnds() {
    CreateSequenceDatabase(m_dir.filePath("moves.mdb"));
    for (int t : {200, 300, 400}) AddRow(t, 1);
    g_recordset.MoveLast();
    QCOMPARE(g_recordset.GetFieldValue(U("时间")), 400);
    // One step past the last row is a position of its own: at the end, not at the beginning, and
    // without a current record.
    g_recordset.MoveNext();
    QVERIFY(g_recordset.IsEOF() && !g_recordset.IsBOF());
    g_recordset.MoveNext();  // stays at the end
    QVERIFY(g_recordset.IsEOF());
    // Reading there throws and does not return the value of the last row.
    QVERIFY_THROWS_EXCEPTION(CEngineError, g_recordset.GetFieldValue(U("时间")));
    // From the end position one step back reaches the last row again, even though MoveNext was
    // called twice.
    g_recordset.MovePrevious();
    QCOMPARE(g_recordset.GetFieldValue(U("时间")), 400);
    // Five back from index 2 would be -3, but the position stops just before the first row. One
    // step forward therefore gives 200; an unclamped position would still be outside.
    g_recordset.Move(-5);
    QVERIFY(g_recordset.IsBOF() && !g_recordset.IsEOF());
    g_recordset.MoveNext();
    QCOMPARE(g_recordset.GetFieldValue(U("时间")), 200);
    GoToRow(2);
    QCOMPARE(ReadRecord().stepTime, 400);
    // An index equal to the count of rows is accepted and lands at the end, without an exception.
    GoToRow(3);
    QVERIFY(g_recordset.IsEOF());
    QVERIFY_THROWS_EXCEPTION(CEngineError, g_recordset.GetFieldValue(U("没有")));
  }

  void everyChangeIsCommittedInOneSelfContainedFile() {
    const QString path = m_dir.filePath("durable.mdb");
    CreateSequenceDatabase(path);
    // This connection stays open through the whole test and sees only committed data. Each of its
    // queries is finalized at once, so it holds no read lock while the program writes.
    CRawDb other(path);
    AddRow(300, 5);
    QCOMPARE(other.Column(kOrderByRowid), QStringList{"300"});
    GoToRow(0);
    g_recordset.Edit();
    g_recordset.SetFieldValue(U("时间"), 350);
    g_recordset.Update();
    QCOMPARE(other.Column(kOrderByRowid), QStringList{"350"});
    // No GoToRow is needed: after Update the record set is still on the edited row, and that is
    // the one deleted.
    g_recordset.Delete();
    QCOMPARE(other.Column(kOrderByRowid), QStringList{});
    // Neither a write-ahead log nor a rollback journal may remain, or the main file alone would
    // not be the whole sequence.
    QVERIFY(!QFile::exists(path + "-wal"));
    QVERIFY(!QFile::exists(path + "-journal"));
  }

  void aFileLeftInWalModeGoesBackToTheRollbackJournal() {
    const QString path = m_dir.filePath("wal.mdb");
    CreateSequenceDatabase(path);
    // SQLite can switch a database to WAL only when no other connection is using it, so the
    // program has to let go first.
    CloseSequenceDatabase();
    // WAL mode is recorded in the file and outlives this connection, so the next open really meets
    // it.
    CRawDb(path).Exec("PRAGMA journal_mode=WAL;");
    OpenSequenceDatabase(path);
    AddRow(300, 5);
    CloseSequenceDatabase();
    // A new connection reports the mode stored in the file, which shows that the change back was
    // permanent and not just a setting of the program's connection.
    QCOMPARE(CRawDb(path).Column("PRAGMA journal_mode"), QStringList{"delete"});
    QVERIFY(!QFile::exists(path + "-wal"));
  }

  void copyIsCompleteAndLeavesTheOpenFileInUse() {
    const QString path = m_dir.filePath("source.mdb");
    CreateSequenceDatabase(path);
    for (int t : {120, 240, 360}) AddRow(t, t / 10);
    const QString copy = m_dir.filePath("copy.mdb");
    QFile old(copy);  // an existing file the operator chose to replace
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    // An empty string means success; otherwise the return value is the reason as text.
    QCOMPARE(CopySequenceDatabase(copy), QString());
    QCOMPARE(CRawDb(copy).Column(kOrderByRowid), (QStringList{"120", "240", "360"}));
    AddRow(480, 1);  // later edits go to the open file only
    // The copy stays at 3 rows while the source goes to 4, so the record set was not moved over to
    // the copy.
    QCOMPARE(CRawDb(copy).Column(kOrderByRowid).size(), 3);
    QCOMPARE(CRawDb(path).Column(kOrderByRowid).size(), 4);
    // The pattern matches names with ".tmp-" in them; hidden files are included so that no working
    // file of the copy goes unnoticed.
    QCOMPARE(QDir(m_dir.path()).entryList({"*.tmp-*"}, QDir::Files | QDir::Hidden), QStringList{});
  }

  void copyOntoTheOpenFileIsHarmless() {
    const QString path = m_dir.filePath("self.mdb");
    CreateSequenceDatabase(path);
    AddRow(120, 1);
    QCOMPARE(CopySequenceDatabase(path), QString());
    // The same file spelled with "/./" in its path. Comparing the two strings would miss that
    // source and target are one.
    QCOMPARE(CopySequenceDatabase(m_dir.path() + "/./self.mdb"), QString());
    // If the copy had put another file in place of the open one, this row would go to the old file
    // and be absent below.
    AddRow(140, 2);
    QCOMPARE(CRawDb(path).Column(kOrderByRowid), (QStringList{"120", "140"}));
  }

  void copyThatCannotBeWrittenSaysWhy() {
    CreateSequenceDatabase(m_dir.filePath("src.mdb"));
    // /proc accepts no new files, so the copy must fail for any user; the reason has to name the
    // target.
    const QString why = CopySequenceDatabase("/proc/pelmora-copy.mdb");
    QVERIFY(!why.isEmpty());
    QVERIFY(why.contains("/proc/pelmora-copy.mdb"));
    QVERIFY(!QFile::exists("/proc/pelmora-copy.mdb"));
  }
};

// Nothing here draws, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSequenceDb)
#include "tst_sequencedb.moc"
