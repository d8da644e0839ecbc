// The operations that replace, close and copy the open sequence file. A new
// file is built beside its target and renamed over it once complete; a file
// is opened and read before the open one is let go.
#include "sequence/SequenceDb.h"

#include "sequence/FileSteps.h"
#include "sequence/WriteLeftovers.h"

#include "sequence/SequenceSql.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace SqliteDb;

namespace {

// Renames `from` over `to` in one step and makes the folder entry durable.
QString RenameDurably(const QString& from, const QString& to) {
  const QString why = RenameOver(from, to);
  if (why.isEmpty()) SyncFolderOf(to);
  return why;
}

// Makes the open sequence the one in `db` and `rs`, then closes the old one.
void ReplaceOpenSequence(CSequenceDatabase& db, CSequenceRecordset& rs) {
  CloseSequenceDatabase();
  g_database.TakeFrom(db);
  g_recordset.TakeFrom(rs, g_database);
}

}  // namespace

// ---- Operations of the system ---------------------------------------------

bool IsSequenceOpen() { return g_recordset.IsOpen(); }

void GoToRow(int n) {
  g_recordset.MoveFirst();
  g_recordset.Move(n);
}

MotionRecord ReadRecord() {
  MotionRecord r;
  r.stepTime = g_recordset.GetFieldValue(kColStepTime);
  for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = g_recordset.GetFieldValue(kColChannel1 + k);
  return r;
}

void CreateSequenceDatabase(const QString& path, bool replaceExisting) {
  if (!replaceExisting && QFileInfo::exists(path)) Fail(Str::T(Str::kDbFileExists).arg(path));
  // Built beside the target and renamed over it once complete, so that a
  // failure leaves the target (and the open sequence) as they were.
  const QString temp = TempPathBeside(path);
  {
    CSequenceDatabase fresh;
    try {
      fresh.Create(temp);
      fresh.Execute(SequenceTableStatement());
    } catch (CEngineError& e) {
      fresh.Close();
      RemoveWithJournal(temp);
      e.description.replace(temp, path);  // the operator knows the file by its own name
      throw;
    }
  }
  if (!replaceExisting && QFileInfo::exists(path)) {
    RemoveWithJournal(temp);
    Fail(Str::T(Str::kDbFileExists).arg(path));
  }
  const QString why = RenameDurably(temp, path);
  if (!why.isEmpty()) {
    RemoveWithJournal(temp);
    Fail(why + QStringLiteral(": ") + path);
  }
  OpenSequenceDatabase(path);
}

void OpenSequenceDatabase(const QString& path) {
  RemoveWriteLeftovers(path);  // of a save or a conversion killed midway
  CSequenceDatabase db;
  db.Open(path);
  CSequenceRecordset rs;
  rs.Open(db);
  ReplaceOpenSequence(db, rs);
}

void CloseSequenceDatabase() {
  g_recordset.Close();
  g_database.Close();
}

QString CopySequenceDatabase(const QString& target) {
  if (!g_database.IsOpen()) return QStringLiteral("the database is not open");
  // Copying the open file onto itself: it already holds what it should.
  if (SameFile(target, g_database.Path())) return {};

  const QString temp = TempPathBeside(target);
  sqlite3* dest = nullptr;
  QString why;
  if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    why = EngineText(dest);
  } else {
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", g_database.Handle(), "main");
    if (!backup) {
      why = EngineText(dest);
    } else {
      sqlite3_backup_step(backup, -1);
      if (sqlite3_backup_finish(backup) != SQLITE_OK) why = EngineText(dest);
    }
  }
  if (sqlite3_close(dest) != SQLITE_OK && why.isEmpty()) why = EngineText(dest);
  if (why.isEmpty()) why = RenameDurably(temp, target);
  if (!why.isEmpty()) {
    RemoveWithJournal(temp);
    return why + QStringLiteral(" (") + target + u')';
  }
  return {};
}
