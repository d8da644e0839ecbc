#include "timeline/BeatGridStore.h"

#include "res/Strings.h"
#include "sequence/SequenceSql.h"

#include <cmath>
#include <sqlite3.h>

using namespace SqliteDb;

namespace {

// The table's and its columns' names are the file's, the same in every
// language (res/Strings.h).
const char kCreate[] = PELMORA_NAME("CREATE TABLE IF NOT EXISTS BeatGrid(每分钟拍数 double,首拍 long)");

bool TableExists(sqlite3* db) {
  CStatement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
  st.BindText(1, QByteArrayLiteral("BeatGrid"));
  return st.Step();
}

// A number stored as an integer or a real; nothing for any other cell.
std::optional<double> NumberAt(sqlite3_stmt* st, int column) {
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: return double(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT: return sqlite3_column_double(st, column);
    default: return std::nullopt;
  }
}

// Runs `change` as one transaction: all of it or none of it.
template <typename F>
void InTransaction(sqlite3* db, F change) {
  CStatement(db, QStringLiteral("SAVEPOINT beat_grid")).Step();
  try {
    change();
    CStatement(db, QStringLiteral("RELEASE beat_grid")).Step();
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK TO beat_grid; RELEASE beat_grid", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace

std::optional<BeatGrid> ReadBeatGrid(sqlite3* db) {
  if (!db) return std::nullopt;
  try {
    if (!TableExists(db)) return std::nullopt;
    CStatement st(db, Str::Name(PELMORA_NAME("SELECT 每分钟拍数,首拍 FROM BeatGrid LIMIT 1")));
    if (!st.Step()) return std::nullopt;
    const std::optional<double> bpm = NumberAt(st.Get(), 0);
    const std::optional<double> first = NumberAt(st.Get(), 1);
    if (!bpm || !first || !std::isfinite(*first) || *first < 0 || *first > double(BeatGrid::kMaxFirstBeatMs))
      return std::nullopt;
    BeatGrid grid;
    grid.bpm = *bpm;
    grid.firstBeatMs = qint64(std::llround(*first));
    if (!grid.IsSet()) return std::nullopt;  // also a NaN
    return grid;
  } catch (const CEngineError&) {
    // A table of that name made by someone else (other columns): no grid.
    return std::nullopt;
  }
}

void WriteBeatGrid(sqlite3* db, const std::optional<BeatGrid>& grid) {
  if (!db) Fail(Str::T(Str::kDbNotOpen));
  if (!grid && !TableExists(db)) return;  // nothing to clear, and no table made for nothing
  InTransaction(db, [&] {
    CStatement(db, Str::Name(kCreate)).Step();
    CStatement(db, QStringLiteral("DELETE FROM BeatGrid")).Step();
    if (!grid) return;
    CStatement insert(db, Str::Name(PELMORA_NAME("INSERT INTO BeatGrid(每分钟拍数,首拍) VALUES(?,?)")));
    insert.BindReal(1, grid->bpm);
    insert.Bind(2, grid->firstBeatMs);
    insert.Step();
  });
}
