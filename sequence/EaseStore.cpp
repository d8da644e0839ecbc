/*
 * Keeps the eases of rows in the table RowEase, keyed by the rowid of the row in DataTable.
 * CSequenceRecordset works by row index and hands the functions of EaseStore its handle and
 * rowids. Apart from setting an ease, which makes the table, those functions look for it first,
 * because SQLite cannot prepare a statement on a missing table. They open no transaction of their
 * own, so a change of rows and the matching change of eases belong in one transaction of the
 * caller.
 */
#include "sequence/EaseStore.h"

#include "res/Strings.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceSql.h"

#include <algorithm>
#include <sqlite3.h>

using namespace SqliteDb;

namespace {

// The table's and its columns' names are the file's, the same in every
// language (res/Strings.h).
const char kCreate[] = PELMORA_NAME("CREATE TABLE IF NOT EXISTS RowEase(行 INTEGER PRIMARY KEY,缓动 smallint)");

}  // namespace

namespace EaseStore {

bool TableExists(sqlite3* db) {
  CStatement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
  st.BindText(1, QByteArrayLiteral("RowEase"));
  return st.Step();
}

std::vector<Ease> Read(sqlite3* db, const std::vector<qint64>& rowids) {
  std::vector<Ease> eases(rowids.size(), Ease::Linear);
  if (!db || !TableExists(db)) return eases;
  try {
    CStatement st(db, Str::Name(PELMORA_NAME("SELECT 行,缓动 FROM RowEase")));
    while (st.Step()) {
      // sqlite3_column_int64 would turn a real 2.7 into 2, an ease nobody stored, so the stored
      // type is asked first.
      if (sqlite3_column_type(st.Get(), 1) != SQLITE_INTEGER) continue;
      const qint64 rowid = sqlite3_column_int64(st.Get(), 0);
      const qint64 ease = sqlite3_column_int64(st.Get(), 1);
      if (ease < 1 || ease >= kEaseCount) continue;
      // The search needs rowids ascending. With rowids 3, 7, 9 an entry for 7 sets eases[1], while
      // one for 5 also lands on 7, differs and is passed over.
      const auto at = std::lower_bound(rowids.begin(), rowids.end(), rowid);
      if (at != rowids.end() && *at == rowid) eases[size_t(at - rowids.begin())] = Ease(ease);
    }
  } catch (const CEngineError&) {
    // A table of that name made by someone else (other columns): no eases.
    std::fill(eases.begin(), eases.end(), Ease::Linear);
  }
  return eases;
}

void Write(sqlite3* db, qint64 rowid, Ease ease) {
  if (ease == Ease::Linear) {
    if (!TableExists(db)) return;  // nothing to clear, and no table made for nothing
    CStatement del(db, Str::Name(PELMORA_NAME("DELETE FROM RowEase WHERE 行=?")));
    del.Bind(1, rowid);
    del.Step();
    return;
  }
  CStatement(db, Str::Name(kCreate)).Step();
  // 行 is the primary key, so a second ease for a row replaces its first.
  CStatement put(db, Str::Name(PELMORA_NAME("INSERT OR REPLACE INTO RowEase(行,缓动) VALUES(?,?)")));
  put.Bind(1, rowid);
  put.Bind(2, qint64(ease));
  put.Step();
}

void Shift(sqlite3* db, qint64 lo, qint64 hi, qint64 delta) {
  if (delta == 0 || !TableExists(db)) return;
  // The numbered parameters let lo, hi and delta be bound in the order of the arguments, although
  // delta comes first in the SQL.
  CStatement up(db, Str::Name(PELMORA_NAME("UPDATE RowEase SET 行=行+?3 WHERE 行 BETWEEN ?1 AND ?2")));
  up.Bind(1, lo);
  up.Bind(2, hi);
  up.Bind(3, delta);
  up.Step();
}

void Rename(sqlite3* db, qint64 from, qint64 to) {
  if (!TableExists(db)) return;
  CStatement st(db, Str::Name(PELMORA_NAME("UPDATE RowEase SET 行=? WHERE 行=?")));
  st.Bind(1, to);
  st.Bind(2, from);
  st.Step();
}

std::vector<std::pair<qint64, Ease>> Take(sqlite3* db, qint64 lo, qint64 hi) {
  std::vector<std::pair<qint64, Ease>> taken;
  if (!TableExists(db)) return taken;
  {
    // The inner block ends this statement before the delete below runs on the same entries.
    CStatement st(db, Str::Name(PELMORA_NAME("SELECT 行,缓动 FROM RowEase WHERE 行 BETWEEN ? AND ?")));
    st.Bind(1, lo);
    st.Bind(2, hi);
    while (st.Step()) {
      if (sqlite3_column_type(st.Get(), 1) != SQLITE_INTEGER) continue;
      const qint64 ease = sqlite3_column_int64(st.Get(), 1);
      if (ease >= 1 && ease < kEaseCount) taken.emplace_back(sqlite3_column_int64(st.Get(), 0), Ease(ease));
    }
  }
  // Entries that hold no ease 1..4 go too, though they are not among those returned.
  CStatement del(db, Str::Name(PELMORA_NAME("DELETE FROM RowEase WHERE 行 BETWEEN ? AND ?")));
  del.Bind(1, lo);
  del.Bind(2, hi);
  del.Step();
  return taken;
}

void DropOrphans(sqlite3* db) {
  if (!TableExists(db)) return;
  CStatement(db, Str::Name(PELMORA_NAME(
                     "DELETE FROM RowEase WHERE NOT EXISTS (SELECT 1 FROM DataTable WHERE DataTable.rowid=RowEase.行)")))
      .Step();
}

}  // namespace EaseStore

// ---- The eases of the open row set ---------------------------------------------

std::vector<Ease> CSequenceRecordset::Eases() const {
  if (!m_db) return {};
  try {
    return EaseStore::Read(m_db->Handle(), m_rowids);
  } catch (const CEngineError&) {
    return std::vector<Ease>(m_rowids.size(), Ease::Linear);  // the engine failed: the rows as they are
  }
}

void CSequenceRecordset::SetEase(int index, Ease ease) {
  // Checked before m_rowids is indexed. The ease command of CEditHistory calls this inside the
  // transaction of its step, so RunInTransaction is entered a second time here.
  RequireRows(index, 1);
  RunInTransaction([&] { EaseStore::Write(m_db->Handle(), m_rowids[size_t(index)], ease); });
}
