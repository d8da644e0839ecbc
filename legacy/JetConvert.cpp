#include "legacy/JetConvert.h"

#include "legacy/JetReadProcess.h"
#include "sequence/FileSteps.h"
#include "sequence/SequenceSql.h"
#include "res/Strings.h"
#include "res/StringsJet.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Str::T;  // texts in the language of the run

void (*g_probe)(const char*) = nullptr;
void Probe(const char* step) {
  if (g_probe) g_probe(step);
}

[[noreturn]] void CannotWrite(const QString& path, const QString& why) {
  throw CEngineError{JetRefusal(path, T(Str::kJetCannotWrite).arg(why))};
}

// The engine's side of writing a new file: the table, then every row in one
// transaction. Throws the engine's text; the caller removes the file.
void FillSequenceFile(const QString& path, const std::vector<MotionRecord>& rows) {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  auto fail = [&]() {
    const QString why = SqliteDb::EngineText(db);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    throw CEngineError{why};
  };
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    fail();
  auto exec = [&](const QString& sql) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fail();
  };
  exec(SequenceTableStatement());
  exec(QStringLiteral("BEGIN"));
  QStringList cols, marks;
  for (const QString& c : SequenceColumns()) {
    cols << SqliteDb::Quoted(c);
    marks << QStringLiteral("?");
  }
  const QByteArray sql = (QStringLiteral("INSERT INTO DataTable(") + cols.join(u',') +
                          QStringLiteral(") VALUES(") + marks.join(u',') + u')')
                             .toUtf8();
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &insert, nullptr) != SQLITE_OK) fail();
  for (const MotionRecord& r : rows) {
    sqlite3_bind_int(insert, 1 + kColStepTime, r.stepTime);
    sqlite3_bind_int(insert, 1 + kColTotalTime, r.totalTime);
    for (int k = 0; k < 16; ++k) sqlite3_bind_int(insert, 1 + kColChannel1 + k, r.positions[size_t(k)]);
    if (sqlite3_step(insert) != SQLITE_DONE) fail();
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  insert = nullptr;
  exec(QStringLiteral("COMMIT"));
  if (sqlite3_close(db) != SQLITE_OK) fail();
}

}  // namespace

void SetJetConversionProbe(void (*probe)(const char*)) { g_probe = probe; }

void WriteSequenceFile(const QString& path, const std::vector<MotionRecord>& rows, const QString& modeLike) {
  // The file is made here rather than by the engine, so that a folder that
  // cannot be written is named by the system's reason.
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw CEngineError{ErrnoText(errno)};
  ::close(fd);
  try {
    FillSequenceFile(path, rows);
  } catch (...) {
    RemoveWithJournal(path);
    throw;
  }
  // The original's permissions and owner (the owner only where the system
  // allows it), once the engine is done with the file.
  struct stat st {};
  if (!modeLike.isEmpty() && ::stat(QFile::encodeName(modeLike).constData(), &st) == 0) {
    ::chmod(name.constData(), st.st_mode & 07777);
    if (::chown(name.constData(), st.st_uid, st.st_gid) != 0) {
      // Not ours to give away: the new file stays the converting user's.
    }
  }
  const QString why = SyncFile(path);
  if (!why.isEmpty()) {
    RemoveWithJournal(path);
    throw CEngineError{why};
  }
}

QString PlaceJetBackup(const QString& path, bool hardLink, bool* created) {
  if (created) *created = false;
  for (int n = 0; n < 10000; ++n) {
    const QString candidate = path + QStringLiteral(".jet") + (n ? u'.' + QString::number(n) : QString());
    struct stat st {};
    if (::lstat(QFile::encodeName(candidate).constData(), &st) == 0) {
      // Already the original's second name, or its copy: an earlier
      // conversion stopped after this step.
      if (SameFile(path, candidate) || SameBytes(path, candidate)) return candidate;
      continue;  // something else: never touched
    }
    bool exists = false, unsupported = !hardLink;
    if (hardLink) {
      const QString why = LinkNoReplace(path, candidate, &exists, &unsupported);
      if (why.isEmpty()) {
        SyncFolderOf(candidate);
        if (created) *created = true;
        return candidate;
      }
      if (exists) continue;
      if (!unsupported) throw CEngineError{why};
    }
    // No hard links here: a whole, flushed copy given the name in one step.
    const QString temp = TempPathBeside(candidate);
    QFile source(path);
    if (!source.copy(temp)) {
      QFile::remove(temp);
      throw CEngineError{source.errorString()};
    }
    QString why = SyncFile(temp);
    if (why.isEmpty()) why = MoveNoReplace(temp, candidate, &exists);
    if (!why.isEmpty()) {
      QFile::remove(temp);
      if (exists) continue;
      throw CEngineError{why};
    }
    SyncFolderOf(candidate);
    if (created) *created = true;
    return candidate;
  }
  throw CEngineError{ErrnoText(EEXIST)};
}

JetConversion ConvertJetFileInPlace(const QString& path) {
  const JetSequence seq = ReadJetSequence(path);

  // 1. The new file, whole and flushed, under a temporary name.
  const QString temp = TempPathBeside(path);
  try {
    WriteSequenceFile(temp, seq.rows, path);
  } catch (const CEngineError& e) {
    CannotWrite(path, e.description);
  }
  Probe("built");

  // 2. The original's second name, the backup. `path` still holds it.
  QString backup;
  bool backupMade = false;
  try {
    backup = PlaceJetBackup(path, true, &backupMade);
  } catch (const CEngineError& e) {
    RemoveWithJournal(temp);
    CannotWrite(path, e.description);
  }
  Probe("backup");

  // 3. The new file takes the name in one step; the backup keeps the original.
  const QString why = RenameOver(temp, path);
  if (!why.isEmpty()) {
    RemoveWithJournal(temp);
    if (backupMade) QFile::remove(backup);  // the original is still at `path`
    CannotWrite(path, why);
  }
  SyncFolderOf(path);
  Probe("renamed");

  JetConversion done;
  done.converted = true;
  done.path = path;
  done.backupPath = backup;
  done.rows = int(seq.rows.size());
  done.records = seq.rows;
  return done;
}

int ImportJetFile(const QString& from, const QString& to, std::vector<MotionRecord>* rows) {
  struct stat st {};
  if (::lstat(QFile::encodeName(to).constData(), &st) == 0) throw CEngineError{T(Str::kImportExists).arg(to)};
  const JetSequence seq = ReadJetSequence(from);
  const QString temp = TempPathBeside(to);
  try {
    WriteSequenceFile(temp, seq.rows);
  } catch (const CEngineError& e) {
    throw CEngineError{T(Str::kImportCannotWrite).arg(to, e.description)};
  }
  bool exists = false;
  const QString why = MoveNoReplace(temp, to, &exists);
  if (!why.isEmpty()) {
    RemoveWithJournal(temp);
    throw CEngineError{exists ? T(Str::kImportExists).arg(to) : T(Str::kImportCannotWrite).arg(to, why)};
  }
  SyncFolderOf(to);
  if (rows) *rows = seq.rows;
  return int(seq.rows.size());
}
