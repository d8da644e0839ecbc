// The sequence database: one SQLite file holding the table "DataTable", and
// over it one row set that holds every row in the table's insertion order.
// Columns are always addressed by name. Every engine operation that fails
// throws CEngineError with the engine's description; nothing is half done.
#pragma once

#include "app/EngineError.h"

#include <QString>
#include <array>

struct sqlite3;

struct MotionRecord {
  int stepTime = 0;              // "时间", ms
  int totalTime = 0;             // "总时间", media ms when added; never read back
  std::array<int, 16> positions{};  // "通道1".."通道16"
};

class CSequenceDatabase {
 public:
  CSequenceDatabase() = default;
  ~CSequenceDatabase();  // closes if still open
  CSequenceDatabase(const CSequenceDatabase&) = delete;
  CSequenceDatabase& operator=(const CSequenceDatabase&) = delete;

  void Create(const QString& path);  // fails when a file of that name exists
  void Open(const QString& path);    // shared, read-write
  void Execute(const QString& statement);
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  QString Path() const { return m_path; }
  sqlite3* Handle() const { return m_db; }
  // Moves another open database into this one (this one must be closed).
  void TakeFrom(CSequenceDatabase& other);

 private:
  sqlite3* m_db = nullptr;
  QString m_path;
};

// The row set class CSequenceRecordset and g_recordset follow here.

extern CSequenceDatabase g_database;

// Operations of the system on the open row set (sequence/SequenceDb.cpp).
bool IsSequenceOpen();                       // a row set is open
void GoToRow(int n);                         // move first, then move by n
MotionRecord ReadRecord();                   // "时间" and the 16 channels of the current row
void CreateSequenceDatabase(const QString& path);
void OpenSequenceDatabase(const QString& path);
void CloseSequenceDatabase();
