/*
 * Opens an SQLite sequence file, loads its table into memory and edits it one row at a time. The
 * row set keeps rowids and values in two parallel vectors in rowid order, with m_pos as the
 * current row. Reads are answered from memory; Update and Delete change the file first and the
 * vectors after. A change runs AddNew or Edit, then SetFieldValue, then Update, and moving to
 * another row drops it. The row set points at the database object it was opened on, so that object
 * must outlive its use.
 */
#include "sequence/SequenceDb.h"

#include "res/Strings.h"
#include "sequence/CellCheck.h"
#include "sequence/EaseStore.h"
#include "sequence/SequenceSql.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <sqlite3.h>

// The database first: static objects are destroyed in reverse order, so the
// row set goes before the database it reads.
CSequenceDatabase g_database;
CSequenceRecordset g_recordset;

using namespace SqliteDb;

namespace {

// A cell as the engine stores it.
SequenceCell CellAt(sqlite3_stmt* stmt, int index) {
  SequenceCell cell;
  switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
      cell.kind = SequenceCell::Integer;
      cell.integer = sqlite3_column_int64(stmt, index);
      break;
    case SQLITE_FLOAT:
      cell.kind = SequenceCell::Real;
      cell.real = sqlite3_column_double(stmt, index);
      break;
    case SQLITE_TEXT: {
      cell.kind = SequenceCell::Text;
      // The engine may convert the text to UTF-8 in this call, and the size read afterwards
      // belongs to that form. The bytes are copied because the pointer is valid only until the
      // next step.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));  // before its size
      cell.bytes = QByteArray(text, sqlite3_column_bytes(stmt, index));
      break;
    }
    case SQLITE_BLOB: {
      cell.kind = SequenceCell::Blob;
      const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, index));  // before its size
      cell.bytes = QByteArray(blob, sqlite3_column_bytes(stmt, index));
      break;
    }
    default: break;  // NULL
  }
  return cell;
}

}  // namespace

// The table's and the columns' names: the same in every language.
const std::array<QString, kSequenceColumnCount>& SequenceColumns() {
  static const std::array<QString, kSequenceColumnCount> names = [] {
    std::array<QString, kSequenceColumnCount> n;
    n[kColStepTime] = Str::Name(PELMORA_NAME("时间"));
    n[kColTotalTime] = Str::Name(PELMORA_NAME("总时间"));
    for (int k = 1; k <= 16; ++k) n[size_t(kColChannel1 + k - 1)] = Str::Name(PELMORA_NAME("通道%1")).arg(k);
    return n;
  }();
  return names;
}

// SQLite does not enforce the declared widths: a smallint column would store 40000. The ranges are
// therefore checked in code, on reading and on writing.
QString SequenceTableStatement() {
  QString s = Str::Name(PELMORA_NAME("CREATE TABLE DataTable(时间 smallint,总时间 long"));
  for (int k = 1; k <= 16; ++k) s += Str::Name(PELMORA_NAME(",通道%1 smallint")).arg(k);
  return s + QStringLiteral(");");
}

// ---- CSequenceDatabase --------------------------------------------------

CSequenceDatabase::~CSequenceDatabase() { Close(); }

void CSequenceDatabase::OpenWith(const QString& path, int flags) {
  if (IsOpen()) Fail(Str::T(Str::kDbAlreadyOpen));
  sqlite3* db = nullptr;
  const QByteArray name = QFile::encodeName(path);
  if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle. Its message has to be read before the handle is
    // closed, and it must be closed or it leaks.
    const QString why = EngineText(db);
    sqlite3_close_v2(db);
    Fail(why + QStringLiteral(": ") + path);
  }
  sqlite3_busy_timeout(db, 1000);  // another program briefly holding the file
  // A double-quoted name is a column name and nothing else: a missing column
  // must fail, not read as the text of its name.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  static quint64 s_lastSerial = 0;
  // Members are set only once the open has succeeded, so a failure leaves the object closed. Each
  // successful open takes the next serial, which tells two opens of the same path apart.
  m_db = db;
  m_path = path;
  m_serial = ++s_lastSerial;
}

void CSequenceDatabase::Create(const QString& path) {
  // The create flag alone would open a file that is already there, so an existing path is refused
  // first. No table is made here; the caller runs the statement for it.
  if (QFileInfo::exists(path)) Fail(Str::T(Str::kDbFileExists).arg(path));
  OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void CSequenceDatabase::Open(const QString& path) {
  // Without the create flag a missing file is an error instead of a new empty database.
  OpenWith(path, SQLITE_OPEN_READWRITE);
  try {
    // The file stays one self-contained file: a file left in WAL mode by
    // another program goes back to the rollback journal. Reading the mode also
    // reads the header, so a file that is not a database fails here.
    bool wal = false;
    {
      // The query lives in its own block so that it is finished before the mode is changed below;
      // SQLite does not change the journal mode under a running statement.
      CStatement mode(m_db, QStringLiteral("PRAGMA journal_mode"));
      wal = mode.Step() &&
            qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode.Get(), 0)), "wal") == 0;
    }
    if (wal) Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
  } catch (...) {
    // OpenWith has already set the handle, and it refuses an open object, so without this a second
    // try would fail.
    Close();
    throw;
  }
}

void CSequenceDatabase::Execute(const QString& statement) {
  if (!IsOpen()) Fail(Str::T(Str::kDbNotOpen));
  char* err = nullptr;
  const QByteArray text = statement.toUtf8();
  const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    // The text is copied before it is freed. The result code travels with it, because
    // RunInTransaction treats an error with code 0 differently from an engine error.
    const QString why = err ? QString::fromUtf8(err) : EngineText(m_db);
    sqlite3_free(err);
    throw CEngineError{why, rc};
  }
}

void CSequenceDatabase::Close() {
  // With statements still unfinished, close_v2 puts off the real close until the last one is
  // finalized. Closing twice does nothing more, and the path and serial keep their last values.
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void CSequenceDatabase::TakeFrom(CSequenceDatabase& other) {
  Close();
  m_db = other.m_db;
  m_path = other.m_path;
  m_serial = other.m_serial;
  // The handle now has one owner; otherwise the destructor of the other object would close it here
  // too.
  other.m_db = nullptr;
}

// ---- CSequenceRecordset -------------------------------------------------

CSequenceRecordset::~CSequenceRecordset() { Close(); }

void CSequenceRecordset::Open(CSequenceDatabase& db) {
  if (!db.IsOpen()) Fail(Str::T(Str::kDbNotOpen));
  QStringList cols;
  for (const QString& c : SequenceColumns()) cols << Quoted(c);
  CStatement select(db.Handle(), QStringLiteral("SELECT rowid,") + cols.join(u',') +
                                     QStringLiteral(" FROM DataTable ORDER BY rowid"));
  // Rows are gathered in locals and moved into the members only after the last one has passed, so
  // a failed open leaves the row set as it was. The query's rowid order is what the binary search
  // in Update relies on.
  std::vector<qint64> rowids;
  std::vector<Values> rows;
  while (select.Step()) {
    rowids.push_back(sqlite3_column_int64(select.Get(), 0));
    Values v;
    for (int c = 0; c < kSequenceColumnCount; ++c) {
      // Only an integer of the column's type is a step time or a position:
      // anything else fails the open, naming the line and the column.
      // "总时间" is never read back (files from other tools leave it empty):
      // it opens whatever it holds, an integer beyond its type held at the
      // nearer end, anything but an integer as 0.
      const SequenceCell cell = CellAt(select.Get(), c + 1);
      if (c == kColTotalTime) {
        v[size_t(c)] = cell.kind == SequenceCell::Integer ? ToInt(cell.integer) : 0;
        continue;
      }
      const QString bad = CheckSequenceCell(db.Path(), int(rows.size()) + 1, c, cell);
      if (!bad.isEmpty()) Fail(bad);
      // The check above has passed, so the value is an integer within its column's range and the
      // cast loses nothing.
      v[size_t(c)] = int(cell.integer);
    }
    rows.push_back(v);
  }
  m_db = &db;
  m_rowids = std::move(rowids);
  m_rows = std::move(rows);
  m_pos = 0;
  m_mode = EditMode::None;
}

void CSequenceRecordset::Close() {
  m_db = nullptr;
  m_rowids.clear();
  m_rows.clear();
  m_pos = -1;
  m_mode = EditMode::None;
}

void CSequenceRecordset::TakeFrom(CSequenceRecordset& other, CSequenceDatabase& db) {
  // The other row set points at its own database object, so the pointer is set to db, which must
  // be the object that takes over the connection. The connection itself is not moved here.
  m_db = other.m_db ? &db : nullptr;
  m_rowids = std::move(other.m_rowids);
  m_rows = std::move(other.m_rows);
  m_pos = other.m_pos;
  m_mode = EditMode::None;
  other.Close();
}

void CSequenceRecordset::RequireOpen() const {
  if (!IsOpen()) Fail(Str::T(Str::kDbRowSetNotOpen));
}

void CSequenceRecordset::RequireCurrent() const {
  RequireOpen();
  if (IsEOF() || IsBOF()) Fail(Str::T(Str::kDbNoCurrentRecord));
}

// m_pos runs from -1, before the first row, to the row count, past the last. An empty set is at
// both ends at once, whatever m_pos holds.
bool CSequenceRecordset::IsEOF() const { return m_rows.empty() || m_pos >= int(m_rows.size()); }
bool CSequenceRecordset::IsBOF() const { return m_rows.empty() || m_pos < 0; }

void CSequenceRecordset::MoveFirst() {
  RequireOpen();
  m_mode = EditMode::None;
  m_pos = 0;
}

void CSequenceRecordset::MoveLast() {
  RequireOpen();
  m_mode = EditMode::None;
  m_pos = m_rows.empty() ? 0 : int(m_rows.size()) - 1;
}

void CSequenceRecordset::MoveNext() { Move(1); }
void CSequenceRecordset::MovePrevious() { Move(-1); }

void CSequenceRecordset::Move(int n) {
  RequireOpen();
  m_mode = EditMode::None;
  // The sum is made in 64 bits so that a large n cannot overflow. With 5 rows and m_pos 3, moving
  // by 10 stops at 5 and moving by -10 stops at -1.
  m_pos = int(std::clamp<qint64>(qint64(m_pos) + n, -1, qint64(m_rows.size())));
}

int CSequenceRecordset::GetRecordCount() const { return int(m_rows.size()); }

int CSequenceRecordset::ColumnIndex(const QString& column) const {
  const auto& names = SequenceColumns();
  for (int c = 0; c < kSequenceColumnCount; ++c)
    if (names[size_t(c)] == column) return c;
  Fail(Str::T(Str::kDbNoSuchColumn).arg(column));
}

int CSequenceRecordset::GetFieldValue(const QString& column) const {
  return GetFieldValue(ColumnIndex(column));
}

int CSequenceRecordset::GetFieldValue(int column) const {
  RequireCurrent();
  if (column < 0 || column >= kSequenceColumnCount) Fail(Str::T(Str::kDbNoSuchItem));
  return m_rows[size_t(m_pos)][size_t(column)];
}

void CSequenceRecordset::AddNew() {
  RequireOpen();
  m_mode = EditMode::Add;
  // A column that is not set is left out of the INSERT, while the row held here shows 0 for it.
  m_buffer.fill(0);
  m_set.fill(false);
}

void CSequenceRecordset::Edit() {
  RequireCurrent();
  m_mode = EditMode::Edit;
  m_buffer = m_rows[size_t(m_pos)];
  // Only columns set from here on are written. A total time that was clamped or read as 0 on
  // opening is thus not written over the file's own value unless it is set.
  m_set.fill(false);
}

void CSequenceRecordset::SetFieldValue(const QString& column, qint64 value) {
  SetFieldValue(ColumnIndex(column), value);
}

void CSequenceRecordset::SetFieldValue(int column, qint64 value) {
  RequireOpen();
  if (m_mode == EditMode::None) Fail(Str::T(Str::kDbNotEditing));
  if (column < 0 || column >= kSequenceColumnCount) Fail(Str::T(Str::kDbNoSuchItem));
  // The check sees the full 64-bit value before it is narrowed, so 40000 for a position fails
  // instead of wrapping.
  CheckFits(column, value);
  m_buffer[size_t(column)] = int(value);
  m_set[size_t(column)] = true;
}

void CSequenceRecordset::Update() {
  RequireOpen();
  if (m_mode == EditMode::None) Fail(Str::T(Str::kDbNotEditing));
  const auto& names = SequenceColumns();
  // The columns are collected in ascending order, and the bind loops below walk m_set in the same
  // order, which keeps each value on its own placeholder.
  QStringList cols;
  for (int c = 0; c < kSequenceColumnCount; ++c)
    if (m_set[size_t(c)]) cols << Quoted(names[size_t(c)]);

  sqlite3* db = m_db->Handle();
  if (m_mode == EditMode::Add) {
    QString sql = QStringLiteral("INSERT INTO DataTable DEFAULT VALUES");
    if (!cols.isEmpty())
      sql = QStringLiteral("INSERT INTO DataTable(") + cols.join(u',') + QStringLiteral(") VALUES(") +
            QStringList(cols.size(), QStringLiteral("?")).join(u',') + u')';
    CStatement insert(db, sql);
    int param = 1;
    for (int c = 0; c < kSequenceColumnCount; ++c)
      if (m_set[size_t(c)]) insert.Bind(param++, m_buffer[size_t(c)]);
    insert.Step();
    // Read straight after the insert, because a later insert on this connection would replace it.
    const qint64 rowid = sqlite3_last_insert_rowid(db);
    // SQLite can reuse the rowid of a deleted row, and an ease left under it must not pass to this
    // one.
    EaseStore::Write(db, rowid, Ease::Linear);  // a new row starts Linear
    // Rowids normally grow, so the row joins the end; keep rowid order anyway.
    const auto at = std::upper_bound(m_rowids.begin(), m_rowids.end(), rowid);
    // Both the index and wasAtEnd are taken before the vectors grow: the insert can invalidate the
    // iterator, and the row count changes.
    const int index = int(at - m_rowids.begin());
    const bool wasAtEnd = m_pos >= int(m_rows.size());
    m_rowids.insert(at, rowid);
    m_rows.insert(m_rows.begin() + index, m_buffer);
    // With 3 rows and m_pos 3, a row added at the end moves m_pos to 4, still past the last. The
    // new row does not become current; a caller who wants it has to move there.
    if (wasAtEnd || (m_pos >= 0 && index <= m_pos)) ++m_pos;  // the current row stays current
  } else {
    if (!cols.isEmpty()) {
      QStringList sets;
      for (const QString& c : cols) sets << c + QStringLiteral("=?");
      CStatement update(db, QStringLiteral("UPDATE DataTable SET ") + sets.join(u',') +
                                QStringLiteral(" WHERE rowid=?"));
      int param = 1;
      for (int c = 0; c < kSequenceColumnCount; ++c)
        if (m_set[size_t(c)]) update.Bind(param++, m_buffer[size_t(c)]);
      update.Bind(param, m_rowids[size_t(m_pos)]);
      update.Step();
      // No row changed means the rowid is gone from the file. Failing here leaves the held row
      // untouched and the edit still pending.
      if (sqlite3_changes(db) != 1) Fail(Str::T(Str::kDbRecordDeleted));
    }
    m_rows[size_t(m_pos)] = m_buffer;
  }
  m_mode = EditMode::None;
}

// The buffer needs no clearing, since AddNew and Edit both refill it.
void CSequenceRecordset::CancelUpdate() { m_mode = EditMode::None; }

void CSequenceRecordset::Delete() {
  RequireCurrent();
  m_mode = EditMode::None;
  CStatement del(m_db->Handle(), QStringLiteral("DELETE FROM DataTable WHERE rowid=?"));
  del.Bind(1, m_rowids[size_t(m_pos)]);
  del.Step();
  // This needs the rowid, so it comes before the erase below.
  EaseStore::Write(m_db->Handle(), m_rowids[size_t(m_pos)], Ease::Linear);  // its ease goes with it
  m_rowids.erase(m_rowids.begin() + m_pos);
  // m_pos stays, so the following row becomes current; deleting the last row leaves the position
  // past the end.
  m_rows.erase(m_rows.begin() + m_pos);
}
