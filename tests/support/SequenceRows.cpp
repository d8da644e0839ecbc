/*
 * Turns sequence rows into lines of text, from memory or straight from the SQLite file, so a test
 * can compare the two lists. RowTexts and SequenceFileRows write the same layout: both times, then
 * the positions, joined by commas. Each file reader opens its own read-only connection and chains
 * open and prepare in one short-circuit test, so a failure at either leaves only the fallback
 * result.
 */
#include "support/SequenceRows.h"

#include "sequence/SequenceDb.h"

#include <QFile>
#include <sqlite3.h>

QStringList RowTexts(const std::vector<MotionRecord>& rows) {
  QStringList out;
  for (const MotionRecord& r : rows) {
    QStringList cells{QString::number(r.stepTime), QString::number(r.totalTime)};
    for (int p : r.positions) cells << QString::number(p);
    out << cells.join(',');
  }
  return out;
}

QStringList SequenceFileRows(const QString& path) {
  QStringList cols;
  for (const QString& c : SequenceColumns()) cols << u'"' + c + u'"';
  const QByteArray sql =
      (QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM DataTable ORDER BY rowid")).toUtf8();
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  QStringList out;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    // An empty table gives an empty list instead, so the two cases can be told apart.
    out << QStringLiteral("<no table>");
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList cells;
      // By default SQLite takes a double-quoted name that matches no column as a text literal, so
      // a missing column shows up as "<not an integer>", as does a NULL.
      for (int c = 0; c < kSequenceColumnCount; ++c)
        cells << (sqlite3_column_type(st, c) == SQLITE_INTEGER ? QString::number(sqlite3_column_int64(st, c))
                                                               : QStringLiteral("<not an integer>"));
      out << cells.join(',');
    }
  }
  // Both calls accept null, which is what a failed open or prepare leaves in st. The statement
  // must go first, since sqlite3_close refuses while one is still open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

QString SequenceFileSchema(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  QString out;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='DataTable'", -1, &st, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

QStringList ExtraChannelEntries(const QString& path, int leaveOut) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  QStringList out;
  // The default of -1 drops only entries at -1. With 125 left out, row 3 with channel 17 at 90 and
  // channel 18 at 125 gives just "3:17=90".
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT 行,通道,位置 FROM ExtraChannels WHERE 位置<>? ORDER BY 行,通道", -1, &st,
                         nullptr) == SQLITE_OK) {
    sqlite3_bind_int(st, 1, leaveOut);
    while (sqlite3_step(st) == SQLITE_ROW)
      out << QStringLiteral("%1:%2=%3")
                 .arg(sqlite3_column_int(st, 0))
                 .arg(sqlite3_column_int(st, 1))
                 .arg(sqlite3_column_int(st, 2));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

QStringList RowEaseEntries(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  QStringList out;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT 行,缓动 FROM RowEase ORDER BY 行", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      out << QStringLiteral("%1:%2").arg(sqlite3_column_int(st, 0)).arg(sqlite3_column_int(st, 1));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}
