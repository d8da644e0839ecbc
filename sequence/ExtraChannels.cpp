#include "sequence/ExtraChannels.h"

#include "res/StringsBoards.h"
#include "sequence/SequenceSql.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

using namespace SqliteDb;

namespace {

// The tables' and their columns' names are the file's, the same in every language.
const char kCreateEntries[] =
    PELMORA_NAME("CREATE TABLE IF NOT EXISTS ExtraChannels(行 INTEGER,通道 smallint,位置 smallint,PRIMARY KEY(行,通道))");
const char kCreateDigests[] = PELMORA_NAME("CREATE TABLE IF NOT EXISTS ExtraRowDigest(行 INTEGER PRIMARY KEY,摘要 INTEGER)");

bool Exists(sqlite3* db, const char* name) {
  CStatement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
  st.BindText(1, QByteArray(name));
  return st.Step();
}

bool DigestsExist(sqlite3* db) { return Exists(db, "ExtraRowDigest"); }

// Whether the entries have the index their key gives them, 行 first (a table
// of that name another program made may have none).
bool EntriesIndexedByRow(sqlite3* db) {
  CStatement st(db, QStringLiteral("SELECT 1 FROM pragma_index_list('ExtraChannels') AS l, "
                                   "pragma_index_info(l.name) AS i WHERE i.seqno=0 AND i.name=?"));
  st.BindText(1, QByteArray(PELMORA_NAME("行")));
  return st.Step();
}

void Run(sqlite3* db, const char* sql, std::initializer_list<qint64> values) {
  CStatement st(db, Str::Name(sql));
  int i = 1;
  for (qint64 v : values) st.Bind(i++, v);
  st.Step();
}

std::optional<qint64> StoredDigest(sqlite3* db, qint64 rowid) {
  if (!DigestsExist(db)) return std::nullopt;
  CStatement st(db, Str::Name(PELMORA_NAME("SELECT 摘要 FROM ExtraRowDigest WHERE 行=?")));
  st.Bind(1, rowid);
  if (!st.Step() || sqlite3_column_type(st.Get(), 0) != SQLITE_INTEGER) return std::nullopt;
  return sqlite3_column_int64(st.Get(), 0);
}

// The entries of channels 17 .. 16 + n of the rows `rowids` (ascending):
// values[r * n + c], have[r * n + c] where row r has an entry of channel 17 + c.
struct EntryGrid {
  EntryGrid(const std::vector<qint64>& ids, size_t channels)
      : rowids(ids), n(channels), values(ids.size() * channels, 0), have(ids.size() * channels, 0) {}
  // The index of `rowid` in rowids, or none; the entries of a row mostly come
  // together, and rows in order, so the last row found and the one after are
  // tried first.
  std::optional<size_t> RowOf(qint64 rowid) {
    for (size_t r = last; r < rowids.size() && r <= last + 1; ++r)
      if (rowids[r] == rowid) return last = r;
    const auto at = std::lower_bound(rowids.begin(), rowids.end(), rowid);
    if (at == rowids.end() || *at != rowid) return std::nullopt;
    return last = size_t(at - rowids.begin());
  }
  const std::vector<qint64>& rowids;
  size_t n;
  std::vector<int> values;
  std::vector<char> have;
  size_t last = 0;
};

constexpr char kGridPointerType[] = "pelmora_entry_grid";
constexpr char kTakeEntriesName[] = "pelmora_take_entries";

// The engine's call for each entry of the scan: (行, 通道, 位置, the grid).
// Values reach it as the engine's own, with no call per column per entry; an
// entry of a channel or position that is no whole number, of a channel beyond
// the grid's or of a row not in it is passed by.
void TakeEntry(sqlite3_context* context, int, sqlite3_value** args) {
  // The grid is the same for every entry of the scan: looked up once.
  auto** grid = static_cast<EntryGrid**>(sqlite3_aggregate_context(context, sizeof(EntryGrid*)));
  if (!grid) return sqlite3_result_error_nomem(context);
  if (!*grid) *grid = static_cast<EntryGrid*>(sqlite3_value_pointer(args[3], kGridPointerType));
  if (!*grid || sqlite3_value_type(args[1]) != SQLITE_INTEGER || sqlite3_value_type(args[2]) != SQLITE_INTEGER) return;
  const qint64 c = sqlite3_value_int64(args[1]) - kFirstExtraChannel;
  if (c < 0 || c >= qint64((*grid)->n)) return;
  const std::optional<size_t> r = (*grid)->RowOf(sqlite3_value_int64(args[0]));
  if (!r) return;
  const size_t i = *r * (*grid)->n + size_t(c);
  (*grid)->values[i] = ToInt(sqlite3_value_int64(args[2]));
  (*grid)->have[i] = 1;
}

void TakeEntriesDone(sqlite3_context* context) { sqlite3_result_null(context); }

// The aggregate the scan hands its entries to, made once on a connection
// (top-level statements only: nothing a file holds can call it).
void AddTakeEntries(sqlite3* db) {
  const int rc = sqlite3_create_function_v2(db, kTakeEntriesName, 4, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                            nullptr, TakeEntry, TakeEntriesDone, nullptr);
  if (rc != SQLITE_OK) FailEngine(db, rc);
}

// One scan of every entry, those of the grid's rows and channels handed to it.
void ReadEntriesInto(sqlite3* db, EntryGrid& grid) {
  const QString sql = Str::Name(PELMORA_NAME(
      "SELECT pelmora_take_entries(行,通道,位置,?1) FROM ExtraChannels"));
  std::unique_ptr<CStatement> st;
  try {
    st = std::make_unique<CStatement>(db, sql);
  } catch (const CEngineError&) {  // the connection's first read: the aggregate is made, once
    AddTakeEntries(db);
    st = std::make_unique<CStatement>(db, sql);
  }
  if (sqlite3_bind_pointer(st->Get(), 1, &grid, kGridPointerType, nullptr) != SQLITE_OK) FailEngine(db, SQLITE_ERROR);
  st->Step();
}

// Each row's positions: its entry, else the row before's, else the centre.
std::vector<std::vector<int>> HeldRows(const EntryGrid& grid, const std::vector<int>& centres) {
  const size_t n = grid.n;
  std::vector<std::vector<int>> rows(grid.rowids.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    rows[r].resize(n);
    for (size_t c = 0; c < n; ++c) {
      const size_t i = r * n + c;
      rows[r][c] = grid.have[i] ? grid.values[i] : r == 0 ? centres[c] : rows[r - 1][c];
    }
  }
  return rows;
}

}  // namespace

namespace ExtraStore {

bool TableExists(sqlite3* db) { return Exists(db, "ExtraChannels"); }

// FNV-1a over the values as 32-bit little-endian words.
qint64 Digest(const std::array<int, 18>& values) {
  quint64 h = 1469598103934665603ULL;
  for (int v : values)
    for (int b = 0; b < 4; ++b) {
      h ^= quint64((quint32(v) >> (8 * b)) & 0xFF);
      h *= 1099511628211ULL;
    }
  return qint64(h);
}

std::vector<std::vector<int>> Read(sqlite3* db, const std::vector<qint64>& rowids, const std::vector<int>& centres) {
  const size_t n = centres.size();
  EntryGrid grid(rowids, n);
  if (db && n > 0 && TableExists(db)) {
    try {
      ReadEntriesInto(db, grid);
    } catch (const CEngineError&) {
      // A table of that name made by someone else: every row holds as if it had no entry.
      std::fill(grid.have.begin(), grid.have.end(), char(0));
    }
  }
  return HeldRows(grid, centres);
}

void Write(sqlite3* db, qint64 rowid, const ExtraEntries& e, qint64 digestNow) {
  if (TableExists(db)) Run(db, PELMORA_NAME("DELETE FROM ExtraChannels WHERE 行=?"), {rowid});
  if (DigestsExist(db)) Run(db, PELMORA_NAME("DELETE FROM ExtraRowDigest WHERE 行=?"), {rowid});
  if (e.entries.empty()) return;  // no table made for nothing
  CStatement(db, Str::Name(kCreateEntries)).Step();
  CStatement(db, Str::Name(kCreateDigests)).Step();
  CStatement put(db, Str::Name(PELMORA_NAME("INSERT OR REPLACE INTO ExtraChannels(行,通道,位置) VALUES(?,?,?)")));
  for (const auto& [channel, position] : e.entries) {
    put.Reset();
    put.Bind(1, rowid);
    put.Bind(2, channel);
    put.Bind(3, position);
    put.Step();
  }
  Run(db, PELMORA_NAME("INSERT INTO ExtraRowDigest(行,摘要) VALUES(?,?)"), {rowid, e.digest.value_or(digestNow)});
}

void FollowValues(sqlite3* db, qint64 rowid, qint64 digestBefore, qint64 digestNow) {
  if (digestBefore == digestNow || !DigestsExist(db)) return;
  Run(db, PELMORA_NAME("UPDATE ExtraRowDigest SET 摘要=?3 WHERE 行=?1 AND 摘要=?2"), {rowid, digestBefore, digestNow});
}

void Shift(sqlite3* db, qint64 lo, qint64 hi, qint64 delta) {
  if (delta == 0) return;
  if (TableExists(db))
    Run(db, PELMORA_NAME("UPDATE ExtraChannels SET 行=行+?3 WHERE 行 BETWEEN ?1 AND ?2"), {lo, hi, delta});
  if (DigestsExist(db))
    Run(db, PELMORA_NAME("UPDATE ExtraRowDigest SET 行=行+?3 WHERE 行 BETWEEN ?1 AND ?2"), {lo, hi, delta});
}

void Rename(sqlite3* db, qint64 from, qint64 to) {
  if (TableExists(db)) Run(db, PELMORA_NAME("UPDATE ExtraChannels SET 行=? WHERE 行=?"), {to, from});
  if (DigestsExist(db)) Run(db, PELMORA_NAME("UPDATE ExtraRowDigest SET 行=? WHERE 行=?"), {to, from});
}

ExtraEntries Entries(sqlite3* db, qint64 rowid) {
  ExtraEntries e;
  e.concerned = true;
  if (!TableExists(db)) return e;
  CStatement st(db, Str::Name(PELMORA_NAME("SELECT 通道,位置 FROM ExtraChannels WHERE 行=? ORDER BY 通道")));
  st.Bind(1, rowid);
  while (st.Step()) e.entries.emplace_back(sqlite3_column_int(st.Get(), 0), sqlite3_column_int(st.Get(), 1));
  e.digest = StoredDigest(db, rowid);
  return e;
}

std::vector<std::pair<qint64, ExtraEntries>> Take(sqlite3* db, qint64 lo, qint64 hi) {
  std::vector<std::pair<qint64, ExtraEntries>> taken;
  if (!TableExists(db)) return taken;
  {
    CStatement st(db, Str::Name(PELMORA_NAME("SELECT DISTINCT 行 FROM ExtraChannels WHERE 行 BETWEEN ? AND ? ORDER BY 行")));
    st.Bind(1, lo);
    st.Bind(2, hi);
    std::vector<qint64> rowids;
    while (st.Step()) rowids.push_back(sqlite3_column_int64(st.Get(), 0));
    for (qint64 rowid : rowids) taken.emplace_back(rowid, Entries(db, rowid));
  }
  Run(db, PELMORA_NAME("DELETE FROM ExtraChannels WHERE 行 BETWEEN ? AND ?"), {lo, hi});
  if (DigestsExist(db)) Run(db, PELMORA_NAME("DELETE FROM ExtraRowDigest WHERE 行 BETWEEN ? AND ?"), {lo, hi});
  return taken;
}

void DropOrphans(sqlite3* db) {
  if (TableExists(db) && EntriesIndexedByRow(db)) {
    // Each row's entries looked at once: from one row to the next by the
    // index of (行, 通道), not entry by entry (a row has up to 112).
    CStatement(db, Str::Name(PELMORA_NAME("DELETE FROM ExtraChannels WHERE 行 IS NULL"))).Step();
    CStatement(db, Str::Name(PELMORA_NAME(
                       "DELETE FROM ExtraChannels WHERE 行 IN (WITH RECURSIVE d(r) AS ("
                       "SELECT min(行) FROM ExtraChannels UNION ALL "
                       "SELECT (SELECT min(行) FROM ExtraChannels WHERE 行>d.r) FROM d WHERE d.r IS NOT NULL) "
                       "SELECT r FROM d WHERE r IS NOT NULL AND NOT EXISTS "
                       "(SELECT 1 FROM DataTable WHERE DataTable.rowid=d.r))")))
        .Step();
  } else if (TableExists(db)) {
    CStatement(db, Str::Name(PELMORA_NAME("DELETE FROM ExtraChannels WHERE NOT EXISTS "
                                          "(SELECT 1 FROM DataTable WHERE DataTable.rowid=ExtraChannels.行)")))
        .Step();
  }
  if (DigestsExist(db))
    CStatement(db, Str::Name(PELMORA_NAME("DELETE FROM ExtraRowDigest WHERE NOT EXISTS "
                                          "(SELECT 1 FROM DataTable WHERE DataTable.rowid=ExtraRowDigest.行)")))
        .Step();
}

Findings Check(sqlite3* db, const std::vector<qint64>& rowids, const std::vector<std::array<int, 18>>& values) {
  Findings f;
  if (!db || !TableExists(db)) return f;
  try {
    CStatement outside(db, Str::Name(PELMORA_NAME("SELECT count(*) FROM ExtraChannels WHERE 通道 NOT BETWEEN ? AND ?")));
    outside.Bind(1, kFirstExtraChannel);
    outside.Bind(2, kLastExtraChannel);
    if (outside.Step()) f.outsideChannels = sqlite3_column_int(outside.Get(), 0);
    CStatement orphans(db, Str::Name(PELMORA_NAME("SELECT count(*) FROM ExtraChannels WHERE NOT EXISTS "
                                                  "(SELECT 1 FROM DataTable WHERE DataTable.rowid=ExtraChannels.行)")));
    if (orphans.Step()) f.withoutRow = sqlite3_column_int(orphans.Get(), 0);
    if (!DigestsExist(db)) return f;
    CStatement digests(db, Str::Name(PELMORA_NAME("SELECT 行,摘要 FROM ExtraRowDigest")));
    while (digests.Step()) {
      const qint64 rowid = sqlite3_column_int64(digests.Get(), 0);
      const auto at = std::lower_bound(rowids.begin(), rowids.end(), rowid);
      if (at == rowids.end() || *at != rowid) continue;
      const size_t r = size_t(at - rowids.begin());
      if (sqlite3_column_type(digests.Get(), 1) != SQLITE_INTEGER ||
          sqlite3_column_int64(digests.Get(), 1) != Digest(values[r]))
        f.changedRows.push_back(int(r));
    }
    std::sort(f.changedRows.begin(), f.changedRows.end());
  } catch (const CEngineError&) {
    // Tables of those names made by someone else: nothing of ours to name.
  }
  return f;
}

QString FindingsText(const Findings& f) {
  if (!f.Any()) return {};
  QStringList lines{Str::T(Str::kExtraHead)};
  if (!f.changedRows.empty()) {
    QStringList rows;
    for (int r : f.changedRows) rows << QString::number(r + 1);
    lines << Str::T(Str::kExtraChangedRows).arg(rows.join(QStringLiteral(", ")));
  }
  if (f.outsideChannels > 0) lines << Str::T(Str::kExtraOutsideChannels).arg(f.outsideChannels);
  if (f.withoutRow > 0) lines << Str::T(Str::kExtraWithoutRow).arg(f.withoutRow);
  return lines.join(u'\n');
}

}  // namespace ExtraStore

// ---- Channels 17..128 of the open row set ------------------------------------------

std::vector<std::vector<int>> CSequenceRecordset::ExtraPositions(const std::vector<int>& centres) const {
  try {
    return ExtraStore::Read(m_db ? m_db->Handle() : nullptr, m_rowids, centres);
  } catch (const CEngineError&) {
    return ExtraStore::Read(nullptr, m_rowids, centres);  // the engine failed: every row holds the centres
  }
}

ExtraStore::Findings CSequenceRecordset::ExtraFindings() const {
  if (!m_db) return {};
  return ExtraStore::Check(m_db->Handle(), m_rowids, m_rows);
}
