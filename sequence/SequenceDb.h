// The sequence database: one SQLite file holding the table "DataTable", and
// over it one row set that holds every row in the table's insertion order
// (rowid order; an added row joins the end, a deleted row closes the gap).
// Columns are always addressed by name, so a table whose columns stand in
// another order reads and writes the same. Every engine operation that fails
// throws CEngineError with the engine's description; a failed operation
// leaves the file and the row set as they were.
#pragma once

#include "app/EngineError.h"

#include <QString>
#include <array>
#include <vector>

struct sqlite3;

struct MotionRecord {
  int stepTime = 0;                 // "时间", ms
  int totalTime = 0;                // "总时间", media ms when added; never read back
  std::array<int, 16> positions{};  // "通道1".."通道16"
};

// The 18 columns of "DataTable" in their declared order: "时间", "总时间",
// "通道1".."通道16". Column index c of the row set is SequenceColumns()[c].
inline constexpr int kColStepTime = 0;
inline constexpr int kColTotalTime = 1;
inline constexpr int kColChannel1 = 2;  // channel k is kColChannel1 + k - 1
inline constexpr int kSequenceColumnCount = 18;
const std::array<QString, kSequenceColumnCount>& SequenceColumns();
// The table statement: "CREATE TABLE DataTable(时间 smallint,总时间 long,通道1 smallint,...);"
QString SequenceTableStatement();

class CSequenceDatabase {
 public:
  CSequenceDatabase() = default;
  ~CSequenceDatabase();  // closes if still open
  CSequenceDatabase(const CSequenceDatabase&) = delete;
  CSequenceDatabase& operator=(const CSequenceDatabase&) = delete;

  void Create(const QString& path);  // fails when a file of that name exists
  void Open(const QString& path);    // an existing file, shared, read-write
  void Execute(const QString& statement);
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  QString Path() const { return m_path; }
  sqlite3* Handle() const { return m_db; }
  // Moves another open database into this one (this one must be closed).
  void TakeFrom(CSequenceDatabase& other);

 private:
  void OpenWith(const QString& path, int flags);
  sqlite3* m_db = nullptr;
  QString m_path;
};

// The one row set over "DataTable". All rows are read once at open (rowid and
// values) and kept in step with the file by add, edit and delete, so moving
// and reading never touch the engine. Positions: BOF before the first row,
// EOF past the last; an empty row set is at both. Moves stop at BOF and EOF
// instead of failing.
class CSequenceRecordset {
 public:
  CSequenceRecordset() = default;
  ~CSequenceRecordset();  // closes if still open
  CSequenceRecordset(const CSequenceRecordset&) = delete;
  CSequenceRecordset& operator=(const CSequenceRecordset&) = delete;

  // All rows of "DataTable" of an open database; the current row is the first
  // (EOF when there is none). Fails when the table or one of its columns is
  // missing, or a cell is not an integer of its column's type (CellCheck.h).
  void Open(CSequenceDatabase& db);
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  // Moves another open row set into this one, now bound to `db` (which must
  // have taken the other row set's database).
  void TakeFrom(CSequenceRecordset& other, CSequenceDatabase& db);

  bool IsEOF() const;
  bool IsBOF() const;
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();
  void Move(int n);  // n rows on from the current one (back when negative)
  int GetRecordCount() const;
  int CurrentIndex() const { return m_pos; }  // -1 at BOF, the row count at EOF

  // The current row's value of a column, by name or by index (SequenceColumns()).
  int GetFieldValue(const QString& column) const;
  int GetFieldValue(int column) const;

  // Row changes: AddNew or Edit, SetFieldValue for the columns to write, then
  // Update, which commits the row to the file before it returns. A value that
  // does not fit its column fails at once and nothing is written.
  void AddNew();  // a new row buffer, every field empty (NULL)
  void Edit();    // the current row open for changes
  void SetFieldValue(const QString& column, qint64 value);
  void SetFieldValue(int column, qint64 value);
  void Update();        // an added row joins the end; the current row does not move
  void CancelUpdate();  // drops a pending add or edit
  void Delete();        // the current row; the row after it becomes current

 private:
  using Values = std::array<int, kSequenceColumnCount>;
  enum class EditMode { None, Add, Edit };
  void RequireOpen() const;
  void RequireCurrent() const;
  int ColumnIndex(const QString& column) const;  // throws for an unknown column

  CSequenceDatabase* m_db = nullptr;
  std::vector<qint64> m_rowids;
  std::vector<Values> m_rows;
  int m_pos = -1;
  EditMode m_mode = EditMode::None;
  Values m_buffer{};
  std::array<bool, kSequenceColumnCount> m_set{};
};

// The process-wide objects (sequence/SequenceDb.cpp, the database defined
// first so that the row set is destroyed first).
extern CSequenceDatabase g_database;
extern CSequenceRecordset g_recordset;

// Operations of the system on the open row set.
bool IsSequenceOpen();      // a row set is open
void GoToRow(int n);        // move first, then move by n
MotionRecord ReadRecord();  // "时间" and the 16 channels of the current row ("总时间" is not read)

// Replace the open sequence (if any) with another file. The new file is made
// or opened and its row set read before the old one is closed; when anything
// fails the old file stays open and the error is thrown.
// Create: a new file with the empty table. Unless replaceExisting, an existing
// file of that name is an error; with it, the new file is built beside the
// target and renamed over it only once complete.
void CreateSequenceDatabase(const QString& path, bool replaceExisting = false);
void OpenSequenceDatabase(const QString& path);
void CloseSequenceDatabase();  // the row set, then the database

// Copies the open database to `target` consistently (SQLite online backup into
// a temporary file in the target's folder, renamed over the target when
// complete). A target that is the open file itself is left as it is. Returns
// an empty text on success, else why it failed; the target is then untouched.
QString CopySequenceDatabase(const QString& target);
