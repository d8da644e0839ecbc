// Pieces the sources that place and edit rows share: the engine's error text,
// the one way an engine failure leaves them (CEngineError), column names as
// SQL (any name, quotes doubled), the column range check and a prepared
// statement that can be run again.
#pragma once

#include "app/EngineError.h"
#include "res/Strings.h"
#include "res/StringsDb.h"
#include "sequence/CellCheck.h"
#include "sequence/SequenceDb.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <climits>
#include <sqlite3.h>

namespace SqliteDb {

inline QString EngineText(sqlite3* db) {
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : Str::T(Str::kDbOutOfMemory);
}

[[noreturn]] inline void Fail(const QString& description) { throw CEngineError{description}; }
// The engine's failure on `db`, with its text and result code.
[[noreturn]] inline void FailEngine(sqlite3* db, int rc) { throw CEngineError{EngineText(db), db ? rc : SQLITE_NOMEM}; }

// A column name as an SQL identifier: in double quotes, inner quotes doubled.
inline QString Quoted(const QString& name) {
  QString inner = name;
  inner.replace(u'"', QStringLiteral("\"\""));
  return u'"' + inner + u'"';
}

inline int ToInt(qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); }

// A value must fit its column's type (sequence/CellCheck.h).
inline void CheckFits(int column, qint64 value) {
  const ColumnBounds b = SequenceColumnBounds(column);
  const qint64 lo = b.lower, hi = b.upper;
  if (value < lo || value > hi)
    Fail(Str::T(Str::kDbValueDoesNotFit)
             .arg(value)
             .arg(SequenceColumns()[size_t(column)])
             .arg(lo)
             .arg(hi));
}

// A prepared statement that is finalised whatever happens.
class CStatement {
 public:
  CStatement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) FailEngine(db, rc);
  }
  ~CStatement() { sqlite3_finalize(m_stmt); }
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;

  void Bind(int index, qint64 value) { Check(sqlite3_bind_int64(m_stmt, index, value)); }
  void BindNull(int index) { Check(sqlite3_bind_null(m_stmt, index)); }
  void BindReal(int index, double value) { Check(sqlite3_bind_double(m_stmt, index, value)); }
  void BindText(int index, const QByteArray& utf8) {
    Check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
  }
  void BindBlob(int index, const QByteArray& bytes) {
    Check(sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
  }
  // true: a row is ready; false: done. Errors throw.
  bool Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    FailEngine(m_db, rc);
  }
  // Ready to run again with new bindings.
  void Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
  }
  // Rows changed by the last run.
  int Changes() const { return sqlite3_changes(m_db); }
  sqlite3_stmt* Get() const { return m_stmt; }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) FailEngine(m_db, rc);
  }
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace SqliteDb
