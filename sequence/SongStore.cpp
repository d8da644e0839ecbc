#include "sequence/SongStore.h"

#include "res/Strings.h"
#include "sequence/SequenceSql.h"

#include <sqlite3.h>

using namespace SqliteDb;

namespace {

// The table's and its column's names are the file's, the same in every
// language (res/Strings.h).
const char kCreate[] = PELMORA_NAME("CREATE TABLE IF NOT EXISTS Song(路径 text)");

bool TableExists(sqlite3* db) {
  CStatement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
  st.BindText(1, QByteArrayLiteral("Song"));
  return st.Step();
}

// Runs `change` as one transaction: all of it or none of it.
template <typename F>
void InTransaction(sqlite3* db, F change) {
  CStatement(db, QStringLiteral("SAVEPOINT song_path")).Step();
  try {
    change();
    CStatement(db, QStringLiteral("RELEASE song_path")).Step();
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK TO song_path; RELEASE song_path", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace

QString ReadSongPath(sqlite3* db) {
  if (!db) return {};
  try {
    if (!TableExists(db)) return {};
    CStatement st(db, Str::Name(PELMORA_NAME("SELECT 路径 FROM Song LIMIT 1")));
    if (!st.Step() || sqlite3_column_type(st.Get(), 0) != SQLITE_TEXT) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
    return QString::fromUtf8(text, sqlite3_column_bytes(st.Get(), 0));
  } catch (const CEngineError&) {
    // A table of that name made by someone else (other columns): no song.
    return {};
  }
}

void WriteSongPath(sqlite3* db, const QString& path) {
  if (!db) Fail(Str::T(Str::kDbNotOpen));
  if (path.isEmpty() || ReadSongPath(db) == path) return;
  InTransaction(db, [&] {
    CStatement(db, Str::Name(kCreate)).Step();
    CStatement(db, QStringLiteral("DELETE FROM Song")).Step();
    CStatement insert(db, Str::Name(PELMORA_NAME("INSERT INTO Song(路径) VALUES(?)")));
    insert.BindText(1, path.toUtf8());
    insert.Step();
  });
}
