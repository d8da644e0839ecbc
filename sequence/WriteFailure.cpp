/*
 * Turns an engine error into the text the operator reads, choosing the reason by the SQLite result
 * code.
 */
#include "sequence/WriteFailure.h"

#include "res/Strings.h"
#include "res/StringsDb.h"

#include <QDir>
#include <sqlite3.h>

QString EngineReason(const CEngineError& e) {
  const char* reason = nullptr;
  // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR, so its case matches.
  switch (e.code & 0xff) {  // the primary code of an extended one
    case SQLITE_FULL: reason = Str::kDbReasonFull; break;
    case SQLITE_READONLY: reason = Str::kDbReasonReadOnly; break;
    case SQLITE_PERM:
    case SQLITE_AUTH: reason = Str::kDbReasonNoPermission; break;
    case SQLITE_IOERR: reason = Str::kDbReasonIo; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: reason = Str::kDbReasonBusy; break;
    case SQLITE_CANTOPEN: reason = Str::kDbReasonCannotOpen; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: reason = Str::kDbReasonDamaged; break;
    case SQLITE_NOMEM: return Str::T(Str::kDbOutOfMemory);
    default: break;
  }
  return reason ? Str::T(reason) : e.description;
}

CEngineError WriteFailed(const QString& path, const CEngineError& e) {
  // Both texts go into one arg call, so a "%1" inside the path is not replaced; the code stays
  // unmasked.
  return {Str::T(Str::kDbWriteFailed).arg(QDir::toNativeSeparators(path), EngineReason(e)), e.code};
}
