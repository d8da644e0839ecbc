/*
 * Builds sequence files and reads them back. Reading and raw SQL use an SQLite connection opened
 * and closed within the call, while the builders write through the program's global recordset. The
 * two fixed patterns only supply formulas; MakeSequenceOf creates the database, adds a row for
 * each step time and closes it.
 */
#include "support/SequenceFile.h"

#include "sequence/SequenceDb.h"

#include <QFile>
#include <QtTest>

#include <sqlite3.h>

namespace {
// The prefix keeps apart values that look alike as text, such as i:5 and t:5.
QString TypedText(sqlite3_stmt* st, int c) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QStringLiteral("i:") + QString::fromUtf8(text);
    case SQLITE_FLOAT: return QStringLiteral("r:") + QString::fromUtf8(text);
    case SQLITE_TEXT: return QStringLiteral("t:") + QString::fromUtf8(text);
    case SQLITE_BLOB: return QStringLiteral("b:") + QString::fromLatin1(QByteArray(
                                  static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)).toHex());
    default: return QStringLiteral("null");
  }
}

// Hands the statement to the callback once per result row; it must not be kept, as it is finalized
// afterwards. If the SQL cannot be prepared, the statement stays null and the callback does not
// run, so callers return an empty list after the warning.
template <typename F>
void Query(const QString& path, const QString& sql, F&& row) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
    qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
  while (st && sqlite3_step(st) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
  sqlite3_close(db);
}
}  // namespace

QStringList StoredRows(const QString& path) {
  QStringList rows;
  Query(path, QStringLiteral("SELECT rowid,* FROM DataTable ORDER BY rowid"), [&](sqlite3_stmt* st) {
    QStringList r;
    for (int c = 0; c < sqlite3_column_count(st); ++c) r << TypedText(st, c);
    rows << r.join(u'|');
  });
  return rows;
}

QList<QList<int>> PoseRows(const QString& path) {
  QString sql = QString::fromUtf8("SELECT 时间");
  for (int k = 1; k <= 16; ++k) sql += QString::fromUtf8(",通道%1").arg(k);
  QList<QList<int>> rows;
  Query(path, sql + QStringLiteral(" FROM DataTable ORDER BY rowid"), [&](sqlite3_stmt* st) {
    QList<int> r;
    // Column 0 is the time and column k is channel k, hence 17 in all. SQLite gives 0 for a NULL
    // here.
    for (int c = 0; c < 17; ++c) r << sqlite3_column_int(st, c);
    rows << r;
  });
  return rows;
}

QList<int> ColumnValues(const QString& path, const QString& column) {
  QList<int> out;
  Query(path, QStringLiteral("SELECT \"%1\" FROM DataTable ORDER BY rowid").arg(column),
        [&](sqlite3_stmt* st) { out << sqlite3_column_int(st, 0); });
  return out;
}

void ExecOnFile(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close. The close comes
    // before QFAIL because that macro returns from the function.
    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    QFAIL(qPrintable(why));
  }
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  // Copied and freed ahead of QVERIFY2, which returns on failure. After a success the pointer is
  // null and the text empty.
  const QString why = err ? QString::fromUtf8(err) : QString();
  sqlite3_free(err);
  sqlite3_close(db);
  QVERIFY2(rc == SQLITE_OK, qPrintable(why));
}

void MakeNumberedSequence(const QString& path, int rows) {
  QList<int> stepTimes;
  for (int i = 0; i < rows; ++i) stepTimes << 200 + 10 * i;
  // Here k counts from 0, so 101 + k is 100 plus the channel's number: row 2 gets step time 220,
  // total 1002, channel 1 at 12 and channel 2 at 102.
  MakeSequenceOf(
      path, stepTimes, [](int i) { return 1000 + i; }, [](int i, int k) { return k == 0 ? 10 + i : 101 + k; });
}

void MakeSequenceOf(const QString& path, const QList<int>& stepTimes, const std::function<int(int)>& totalTime,
                    const std::function<int(int, int)>& position) {
  CreateSequenceDatabase(path);
  for (int i = 0; i < stepTimes.size(); ++i) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, stepTimes[i]);
    g_recordset.SetFieldValue(kColTotalTime, totalTime(i));
    // Relies on the sixteen channel columns following kColChannel1 without a gap.
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, position(i, k));
    g_recordset.Update();
  }
  CloseSequenceDatabase();
}

void MakeStepSequence(const QString& path, const QList<int>& stepTimes) {
  // The totals follow the row number and not the sum of the step times: row 2 gets 3000 whatever
  // the steps are, with channel 1 at 122.
  MakeSequenceOf(
      path, stepTimes, [](int i) { return 1000 * (i + 1); }, [](int i, int k) { return k == 0 ? 120 + i : 101 + k; });
}
