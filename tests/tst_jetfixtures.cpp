// The tests' legacy Jet files against a real reader: every fixture the other
// tests use is read back with Debian's mdb-export, so that the writer in
// support/ cannot drift from what readers of old users' files accept.
#include "sequence/SequenceDb.h"
#include "support/JetWriter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

// Writes each fixture with WriteJetFile, has mdb-export turn the file into CSV, and compares that
// text with CSV built here from the same columns and rows. The data function crosses both Jet
// formats with sequence tables of several sizes, the extreme values and one unrelated table.
// Header and Csv must therefore format names and cells just as the tool prints them.
Q_DECLARE_METATYPE(std::vector<JetColumnShape>)
Q_DECLARE_METATYPE(std::vector<JetRow>)

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// mdb-export's CSV of a table: a header line of names, one line per row, NULL empty.
QStringList MdbExport(const QString& path, const QString& table, QString* errors) {
  // On failure the result is empty and *errors holds the reason. On success *errors still carries
  // what the tool wrote to standard error, so a caller can reject mere warnings.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MDB_JET3_CHARSET", "CP936");  // Jet 3 names are GBK bytes
  // An inherited MDBICONV could change the output's encoding, which is decoded below as UTF-8.
  env.remove("MDBICONV");
  p.setProcessEnvironment(env);
  p.start("mdb-export", {path, table});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *errors = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return {};
  }
  *errors = QString::fromUtf8(p.readAllStandardError());
  // Dropping empty parts removes the piece after the final newline. A row of NULLs survives, since
  // its commas remain.
  return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString Csv(const JetRow& row) {
  QStringList cells;
  // The test is for presence, not value: a stored 0 prints as 0, and {-5, {}, 7, 8} becomes
  // "-5,,7,8".
  for (const JetCell& c : row) cells << (c ? QString::number(*c) : QString());
  return cells.join(',');
}

QString Header(const std::vector<JetColumnShape>& cols) {
  QStringList names;
  for (const JetColumnShape& c : cols) names << c.name;
  return names.join(',');
}

// Only the rows are taken from this fixture, so the Jet4 here does not limit them to that format.
std::vector<JetRow> Samples(int n) { return SequenceFixture(JetFormat::Jet4, SampleRecords(n)).rows; }

// Each column at its type's smallest and largest value, and NULL.
std::vector<JetRow> Extremes() {
  JetRow low, high, empty(kSequenceColumnCount);
  for (int c = 0; c < kSequenceColumnCount; ++c) {
    const bool isLong = c == kColTotalTime;
    low.push_back(isLong ? INT32_MIN : -32768);
    high.push_back(isLong ? INT32_MAX : 32767);
  }
  // Repeating low puts a full row after the all-NULL one and a duplicate in the table; both must
  // come back in place.
  return {low, high, empty, low};
}
}  // namespace

class TestJetFixtures : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A failure here makes QtTest skip the test rows.
    if (QStandardPaths::findExecutable("mdb-export").isEmpty())
      QFAIL("mdb-export is missing: install the Debian package mdbtools (tools/deps.sh)");
  }

  void realReadersReadTheFixtures_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("table");
    QTest::addColumn<std::vector<JetColumnShape>>("columns");
    QTest::addColumn<std::vector<JetRow>>("rows");
    for (JetFormat f : {JetFormat::Jet3, JetFormat::Jet4}) {
      const char* v = f == JetFormat::Jet3 ? "jet3" : "jet4";
      const std::vector<JetColumnShape> seq = SequenceJetColumns();
      QTest::addRow("%s 0 rows", v) << int(f) << "DataTable" << seq << Samples(0);
      QTest::addRow("%s 1 row", v) << int(f) << "DataTable" << seq << Samples(1);
      QTest::addRow("%s 3 rows", v) << int(f) << "DataTable" << seq << Samples(3);
      QTest::addRow("%s 2000 rows", v) << int(f) << "DataTable" << seq << Samples(2000);
      QTest::addRow("%s extremes and NULL", v) << int(f) << "DataTable" << seq << Extremes();
      const std::vector<JetColumnShape> other = {{U("总时间"), kJetLong}, {U("通道2"), kJetInteger},
                                                {U("时间"), kJetInteger}, {U("备注一"), kJetLong}};
      QTest::addRow("%s other names and order", v)
          << int(f) << "Other" << other << std::vector<JetRow>{{1, 2, 3, 4}, {-5, {}, 7, 8}};
    }
  }
  void realReadersReadTheFixtures() {
    QFETCH(int, format);
    QFETCH(QString, table);
    QFETCH(std::vector<JetColumnShape>, columns);
    QFETCH(std::vector<JetRow>, rows);
    JetFixture fx{JetFormat(format)};
    fx.tableName = table;
    fx.columns = columns;
    fx.rows = rows;
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    WriteJetFile(path, fx);

    QString errors;
    const QStringList lines = MdbExport(path, table, &errors);
    QVERIFY2(!lines.isEmpty(), qPrintable(errors));
    QVERIFY2(errors.isEmpty(), qPrintable(errors));  // no warning either
    QCOMPARE(lines.value(0), Header(columns));
    // One line more than the rows, for the header: 0 rows give 1 line. This check also keeps the
    // index i + 1 below in range.
    QCOMPARE(lines.size(), int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) QCOMPARE(lines[int(i) + 1], Csv(rows[i]));
  }
};

QTEST_GUILESS_MAIN(TestJetFixtures)
#include "tst_jetfixtures.moc"
