// The sequence database: one SQLite file holding the table "DataTable", and
// over it one row set that holds every row in the table's insertion order
// (rowid order; an added row joins the end, a deleted row closes the gap).
// Columns are always addressed by name, so a table whose columns stand in
// another order reads and writes the same. Every engine operation that fails
// throws CEngineError with the engine's description; a failed operation
// leaves the file and the row set as they were.
#pragma once

#include "app/EngineError.h"
#include "sequence/ExtraChannels.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
enum class Ease;  // sequence/EasedRows.h

struct MotionRecord {
  int stepTime = 0;                 // "时间", ms
  int totalTime = 0;                // "总时间", media ms when added; never read back
  std::array<int, 16> positions{};  // "通道1".."通道16"
  // Channels 17, 18, ... of boards 2..8 in order (sequence/ExtraChannels.h);
  // empty for a sequence of board 1 alone.
  std::vector<int> extra;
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
  // A number given anew at every create or open in this process: two opens
  // of the same file have different serials.
  quint64 Serial() const { return m_serial; }

 private:
  void OpenWith(const QString& path, int flags);
  sqlite3* m_db = nullptr;
  QString m_path;
  quint64 m_serial = 0;
};

// One cell as the engine stores it (type and value), so that a row taken out
// of the file can be put back exactly, whatever its columns hold.
struct StoredCell {
  enum class Type { Null, Integer, Real, Text, Blob };
  Type type = Type::Null;
  qint64 integer = 0;
  double real = 0;
  QByteArray bytes;  // Text (UTF-8) or Blob
  static StoredCell Int(qint64 v) {
    StoredCell c;
    c.type = Type::Integer;
    c.integer = v;
    return c;
  }
  bool operator==(const StoredCell& o) const {
    return type == o.type && integer == o.integer && real == o.real && bytes == o.bytes;
  }
};

// Cells of one row by column name, and its rowid when it came from the file.
struct StoredRow {
  std::vector<std::pair<QString, StoredCell>> cells;
  std::optional<qint64> rowid;
  Ease ease{};  // its entry in the table of eases (sequence/EaseStore.h), Linear for none
  ExtraEntries extra;  // its channels 17..128 (sequence/ExtraChannels.h), when concerned
  QStringList ColumnNames() const;  // of the cells, in their order
};

// A new row: "时间", "总时间" and the 16 channels as integers, and its
// channels 17.. when it has any.
StoredRow StoredRowOf(const MotionRecord& r);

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

  // ---- Placing rows (sequence/RowOrder.cpp) ----------------------------------
  // The file holds the sequence in rowid order, which is the order in which
  // any reader takes the rows of a table without an ordering clause. These
  // operations place rows by giving them rowids, renumbering where there is
  // no room, so that the file reads in the new order. Each runs as one
  // transaction (or inside the caller's, see RunInTransaction) and keeps the
  // rows held here in step; when one fails, the file and the rows held here
  // stay as they were. The current row is left where it was, within range.

  // Runs `change` as one transaction: all of it reaches the file and the rows
  // held here, or none of it does (the error is then thrown on).
  void RunInTransaction(const std::function<void()>& change);
  // Puts `rows` before row `index` (at the end when index is the row count).
  // Rows that bring a rowid fitting there keep it. The others take free
  // rowids between their neighbours; where there are too few, the rows on the
  // shorter side (those before `index`, or those from `index` on) are
  // renumbered as a block, leaving spare rowids for later inserts there.
  // Returns that renumbering: the rows from `index` on raised by a positive
  // amount, or the rows before `index` lowered by a negative one; 0 for none.
  qint64 InsertRows(int index, const std::vector<StoredRow>& rows);
  // Takes rows index .. index+count-1 out of the file and returns them as
  // stored (every column of the table, with their rowids); then takes back the
  // renumbering `renumbered` that an InsertRows of these rows returned.
  std::vector<StoredRow> RemoveRows(int index, int count, qint64 renumbered = 0);
  // Rows a and b exchange their places.
  void SwapRows(int a, int b);
  // The named columns of row `index` as stored, with its rowid (and its
  // entries of channels 17..128 with `withExtra`).
  StoredRow ReadCells(int index, const QStringList& columns, bool withExtra = false) const;
  // Writes the cells (columns by name) into row `index`; it keeps its place.
  // Its entries of channels 17..128 are replaced when row.extra is concerned;
  // otherwise they stay, their digest following the new values.
  void WriteCells(int index, const StoredRow& row);
  // The serial of the open file (CSequenceDatabase::Serial), 0 when closed.
  quint64 FileSerial() const;

  // ---- The rows' eases (sequence/EaseStore.cpp) -------------------------------
  std::vector<Ease> Eases() const;  // per row, Linear for rows without one
  void SetEase(int index, Ease ease);  // one transaction (or inside the caller's)

  // ---- Channels 17..128 (sequence/ExtraChannels.cpp) ---------------------------
  // Per row, channels 17 .. 16 + centres.size() (sequence/ExtraChannels.h).
  std::vector<std::vector<int>> ExtraPositions(const std::vector<int>& centres) const;
  // What the file's tables of those channels hold amiss.
  ExtraStore::Findings ExtraFindings() const;

 private:
  using Values = std::array<int, kSequenceColumnCount>;
  enum class EditMode { None, Add, Edit };
  void RequireOpen() const;
  void RequireCurrent() const;
  void RequireRows(int index, int count) const;  // rows index .. index+count-1 exist
  int ColumnIndex(const QString& column) const;  // throws for an unknown column
  // Adds `delta` to the rowids of rows first .. last-1; they must stay
  // between the rows around them.
  void ShiftRowids(int first, int last, qint64 delta);
  // The 18 values of rows index .. index+count-1 read again from the file.
  void RereadRows(int index, int count);
  bool m_inTransaction = false;

  CSequenceDatabase* m_db = nullptr;
  std::vector<qint64> m_rowids;
  std::vector<Values> m_rows;
  int m_pos = -1;
  EditMode m_mode = EditMode::None;
  Values m_buffer{};
  std::array<bool, kSequenceColumnCount> m_set{};
};

// The process-wide objects (sequence/SequenceDb.cpp, the database defined
// first so that the row set is destroyed first). Beyond the storage's own
// operations below, they are reached through the sequence document
// (sequence/SequenceDocument.h).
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
