// Cells of a sequence file that are not integers of their column's type
// (text, real numbers, binary data, empty cells, integers beyond smallint or
// long): the check on its own, the open that refuses such a file naming the
// line and the column, and Load in the window, which keeps the open sequence.
#include "res/Strings.h"
#include "res/StringsRobust.h"
#include "sequence/CellCheck.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

SequenceCell Int(qint64 v) { return {SequenceCell::Integer, v, 0, {}}; }
SequenceCell Real(double v) { return {SequenceCell::Real, 0, v, {}}; }
SequenceCell Text(const char* t) { return {SequenceCell::Text, 0, 0, QByteArray(t)}; }
SequenceCell Blob(int n) { return {SequenceCell::Blob, 0, 0, QByteArray(n, '\xff')}; }
SequenceCell Null() { return {}; }

// A sequence file written as another program may have left it: rows of SQL
// value lists for the 18 columns in their declared order.
void MakeRawSequence(const QString& path, const QStringList& rows) {
  QString sql = SequenceTableStatement();
  for (const QString& r : rows) sql += QStringLiteral("INSERT INTO DataTable VALUES(%1);").arg(r);
  ExecOnFile(path, sql);
}

// A row of 18 values: step time 120, total time 0, channels at 125, with
// column c (0 "时间", 1 "总时间", 2.. the channels) set to `cell`.
QString RowWith(int column, const QString& cell) {
  QStringList v{"120", "0"};
  for (int k = 0; k < 16; ++k) v << "125";
  if (column >= 0) v[column] = cell;
  return v.join(u',');
}
const QString kGood = RowWith(-1, {});
}  // namespace

Q_DECLARE_METATYPE(SequenceCell)

class TestBadCells : public QObject {
  Q_OBJECT
 private slots:
  // The check alone: what fits, and what it says about what does not.
  void cellCheck_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<SequenceCell>("cell");
    QTest::addColumn<QString>("shown");  // empty: the cell fits
    QTest::newRow("position") << kColChannel1 << Int(125) << QString();
    QTest::newRow("smallint low") << kColChannel1 + 4 << Int(-32768) << QString();
    QTest::newRow("smallint high") << kColStepTime << Int(32767) << QString();
    QTest::newRow("above smallint") << kColChannel1 + 4 << Int(32768) << U("32768");
    QTest::newRow("below smallint") << kColStepTime << Int(-32769) << U("-32769");
    QTest::newRow("long high") << kColTotalTime << Int(2147483647) << QString();
    QTest::newRow("long low") << kColTotalTime << Int(-2147483648LL) << QString();
    QTest::newRow("above long") << kColTotalTime << Int(2147483648LL) << U("2147483648");
    QTest::newRow("real") << kColChannel1 + 2 << Real(1e300) << U("小数 1e+300");
    QTest::newRow("whole real") << kColChannel1 << Real(5.0) << U("小数 5");
    QTest::newRow("text") << kColChannel1 << Text("abc") << U("文字“abc”");
    QTest::newRow("text with %") << kColChannel1 << Text("%2%1") << U("文字“%2%1”");
    QTest::newRow("blob") << kColChannel1 + 15 << Blob(3) << U("二进制数据（3字节）");
    QTest::newRow("null") << kColTotalTime << Null() << U("空值");
  }
  void cellCheck() {
    QFETCH(int, column);
    QFETCH(SequenceCell, cell);
    QFETCH(QString, shown);
    const QString message = CheckSequenceCell(QStringLiteral("/s/%1.mdb"), 7, column, cell);
    if (shown.isEmpty()) {
      QCOMPARE(message, QString());
      return;
    }
    QVERIFY(message.contains(U("/s/%1.mdb")));
    QVERIFY(message.contains(U("第7行")));
    QVERIFY2(message.contains(U("“") + SequenceColumns()[size_t(column)] + U("”列")), qPrintable(message));
    QVERIFY2(message.contains(U("的值是") + shown + U("，")), qPrintable(message));
    const ColumnBounds b = SequenceColumnBounds(column);
    QVERIFY(message.contains(U("不是%1到%2之间的整数").arg(b.lower).arg(b.upper)));
  }

  // A file with one bad cell is not opened: the error names its line and
  // column, the open sequence stays open, and the file is not written.
  void openRefusesTheFile_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("column");
    QTest::newRow("REAL 1e300") << QStringList{kGood, RowWith(4, "1e300")} << 2 << U("通道3");
    QTest::newRow("REAL 2.5") << QStringList{RowWith(2, "2.5")} << 1 << U("通道1");
    QTest::newRow("TEXT") << QStringList{kGood, kGood, RowWith(0, "'abc'")} << 3 << U("时间");
    QTest::newRow("BLOB") << QStringList{RowWith(17, "x'FF'")} << 1 << U("通道16");
    QTest::newRow("NULL") << QStringList{kGood, RowWith(9, "NULL")} << 2 << U("通道8");
    QTest::newRow("beyond smallint") << QStringList{RowWith(2, "40000")} << 1 << U("通道1");
  }
  void openRefusesTheFile() {
    QFETCH(QStringList, rows);
    QFETCH(int, line);
    QFETCH(QString, column);
    QTemporaryDir dir;
    const QString good = dir.filePath("good.mdb"), bad = dir.filePath("bad.mdb");
    MakeRawSequence(good, {kGood, kGood, kGood});
    MakeRawSequence(bad, rows);
    const QByteArray before = ReadRaw(bad);
    OpenSequenceDatabase(good);
    QString error;
    try {
      OpenSequenceDatabase(bad);
    } catch (const CEngineError& e) {
      error = e.description;
    }
    QVERIFY2(error.contains(U("第%1行").arg(line)), qPrintable(error));
    QVERIFY2(error.contains(U("“%1”列").arg(column)), qPrintable(error));
    QVERIFY(error.contains(bad));
    QCOMPARE(g_database.Path(), good);
    QCOMPARE(g_recordset.GetRecordCount(), 3);
    QCOMPARE(ReadRaw(bad), before);
    QVERIFY(!QFile::exists(bad + QStringLiteral("-journal")));
    CloseSequenceDatabase();
  }

  // "总时间" is never read back: a file opens whatever that column holds
  // (files from other tools leave it empty), and every other cell of it
  // is as the file has it.
  void totalTimeOpensWhateverItHolds_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("read");
    QTest::newRow("NULL") << "NULL" << 0;
    QTest::newRow("beyond long") << "2147483648" << 2147483647;
    QTest::newRow("below long") << "-9000000000000000000" << int(-2147483647 - 1);
    QTest::newRow("REAL") << "2.5" << 0;
    QTest::newRow("TEXT") << "'abc'" << 0;
    QTest::newRow("BLOB") << "x'FF'" << 0;
  }
  void totalTimeOpensWhateverItHolds() {
    QFETCH(QString, cell);
    QFETCH(int, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("other.mdb");
    QString row = RowWith(1, cell);
    row.replace(QStringLiteral("120,"), QStringLiteral("300,"));  // step time 300
    MakeRawSequence(path, {kGood, row});
    const QByteArray before = ReadRaw(path);
    OpenSequenceDatabase(path);
    QCOMPARE(g_recordset.GetRecordCount(), 2);
    GoToRow(1);
    QCOMPARE(g_recordset.GetFieldValue(kColTotalTime), read);
    QCOMPARE(ReadRecord().stepTime, 300);
    QCOMPARE(ReadRecord().positions[15], 125);
    CloseSequenceDatabase();
    QCOMPARE(ReadRaw(path), before);  // opening wrote nothing
  }

  // Integers at their types' edges, and values the engine stored as integers
  // (a whole real, a text of digits, in a column of integer type), open.
  void cellsOfTheirTypeOpen() {
    QTemporaryDir dir;
    const QString path = dir.filePath("edges.mdb");
    MakeRawSequence(path, {RowWith(2, "-32768"), RowWith(3, "32767"), RowWith(1, "2147483647"),
                           RowWith(1, "-2147483648"), RowWith(4, "5.0"), RowWith(5, "'12'")});
    OpenSequenceDatabase(path);
    QCOMPARE(g_recordset.GetRecordCount(), 6);
    QCOMPARE(g_recordset.GetFieldValue(kColChannel1), -32768);
    GoToRow(4);
    QCOMPARE(g_recordset.GetFieldValue(kColChannel1 + 2), 5);
    GoToRow(5);
    QCOMPARE(g_recordset.GetFieldValue(kColChannel1 + 3), 12);
    CloseSequenceDatabase();
  }

  // Load in the window: one message naming the cell, and the sequence that
  // was open (its list, its title) goes on as before.
  void loadKeepsTheOpenSequence() {
    CTestWindow w;
    QVERIFY(w.Start());
    MakeRawSequence(w.Path("song.mdb"), {kGood, RowWith(4, "1e300")});
    const QString title = w.dlg->windowTitle();
    g_recordset.AddNew();
    for (int c = 0; c < kSequenceColumnCount; ++c) g_recordset.SetFieldValue(c, c == 0 ? 200 : 125);
    g_recordset.Update();
    w.dlg->m_listRecords->AppendLine({200, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125,
                                      125, 125});
    w.ui.fileAnswers.push_back({w.Path("song.mdb")});
    w.dlg->OnCommand(1038, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Stop);
    QVERIFY(w.ui.messages[0].text.contains(U("第2行“通道3”列的值是小数 1e+300")));
    QCOMPARE(w.dlg->windowTitle(), title);
    QCOMPARE(w.dlg->m_listRecords->GetItemCount(), 1);
    QCOMPARE(g_recordset.GetRecordCount(), 1);
    QCOMPARE(g_database.Path(), w.Path("data.mdb"));
  }
};

QTEST_MAIN(TestBadCells)
#include "tst_badcells.moc"
