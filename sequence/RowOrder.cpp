// Placing rows of the open sequence: insert before a row, take rows out,
// exchange two rows, rewrite cells, all as transactions that keep the file in
// rowid order.
//
// New rows take free rowids between their neighbours: at the end the next
// one up (as the engine numbers an added row), at the top the ones just below
// the first row (which may be 0 or below), elsewhere the middle of the free
// ones. Only where there are too few is a block renumbered: the rows on the
// shorter side, moved by what is missing plus kSpareRowids, so that the cost
// is at most half the rows and the next inserts at that place cost nothing.
// Taking rows out leaves their rowids free. Undo puts every rowid back.
//
// Renumbering never collides with a row that is still to be moved: the rows
// to renumber are first lifted as a block above every rowid in use (and above
// every rowid they will get), then lowered as a block onto their new rowids.
// Each statement checks how many rows it changed, so a file that another
// program changed under us fails the transaction instead of mixing rows.
#include "sequence/SequenceDb.h"

#include "sequence/EaseStore.h"
#include "sequence/ExtraChannels.h"
#include "sequence/WriteFailure.h"
#include "sequence/SequenceSql.h"

#include <QStringList>

#include <limits>
#include <memory>

using namespace SqliteDb;

namespace {

constexpr qint64 kMaxRowid = std::numeric_limits<qint64>::max();
// Rowids left free beside new rows when rows had to be renumbered to make
// room: later inserts at that place take them without renumbering again.
constexpr qint64 kSpareRowids = 1 << 16;

[[noreturn]] void FailChanged() {
  Fail(Str::T(Str::kDbChangedElsewhere));
}

[[noreturn]] void FailNumbers() { Fail(Str::T(Str::kDbNoRowNumbers)); }

// a + b, failing instead of overflowing.
qint64 Plus(qint64 a, qint64 b) {
  if ((b > 0 && a > kMaxRowid - b) || (b < 0 && a < std::numeric_limits<qint64>::min() - b)) FailNumbers();
  return a + b;
}

void BindCell(CStatement& st, int index, const StoredCell& c) {
  switch (c.type) {
    case StoredCell::Type::Null: st.BindNull(index); break;
    case StoredCell::Type::Integer: st.Bind(index, c.integer); break;
    case StoredCell::Type::Real: st.BindReal(index, c.real); break;
    case StoredCell::Type::Text: st.BindText(index, c.bytes); break;
    case StoredCell::Type::Blob: st.BindBlob(index, c.bytes); break;
  }
}

StoredCell CellOf(sqlite3_stmt* st, int column) {
  StoredCell c;
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
      c.type = StoredCell::Type::Integer;
      c.integer = sqlite3_column_int64(st, column);
      break;
    case SQLITE_FLOAT:
      c.type = StoredCell::Type::Real;
      c.real = sqlite3_column_double(st, column);
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const bool text = sqlite3_column_type(st, column) == SQLITE_TEXT;
      const char* data = static_cast<const char*>(sqlite3_column_blob(st, column));
      c.type = text ? StoredCell::Type::Text : StoredCell::Type::Blob;
      c.bytes = QByteArray(data ? data : "", sqlite3_column_bytes(st, column));
      break;
    }
    default: break;  // NULL
  }
  return c;
}

// The values of a new row must fit their columns; rows that come back from
// the file go back as they were.
void CheckNewRow(const StoredRow& row) {
  if (row.rowid) return;
  const auto& names = SequenceColumns();
  for (const auto& [name, cell] : row.cells) {
    if (cell.type != StoredCell::Type::Integer) continue;
    for (int c = 0; c < kSequenceColumnCount; ++c)
      if (names[size_t(c)] == name) CheckFits(c, cell.integer);
  }
}

}  // namespace

QStringList StoredRow::ColumnNames() const {
  QStringList names;
  for (const auto& cell : cells) names << cell.first;
  return names;
}

StoredRow StoredRowOf(const MotionRecord& r) {
  StoredRow row;
  const auto& names = SequenceColumns();
  row.cells.reserve(kSequenceColumnCount);
  row.cells.emplace_back(names[kColStepTime], StoredCell::Int(r.stepTime));
  row.cells.emplace_back(names[kColTotalTime], StoredCell::Int(r.totalTime));
  for (int k = 0; k < 16; ++k)
    row.cells.emplace_back(names[size_t(kColChannel1 + k)], StoredCell::Int(r.positions[size_t(k)]));
  if (!r.extra.empty()) {
    row.extra.concerned = true;
    for (size_t i = 0; i < r.extra.size(); ++i) row.extra.entries.emplace_back(kFirstExtraChannel + int(i), r.extra[i]);
  }
  return row;
}

quint64 CSequenceRecordset::FileSerial() const { return m_db ? m_db->Serial() : 0; }

void CSequenceRecordset::RequireRows(int index, int count) const {
  RequireOpen();
  if (index < 0 || count < 0 || index > int(m_rows.size()) - count)
    Fail(Str::T(Str::kDbNoCurrentRecord));
}

void CSequenceRecordset::RunInTransaction(const std::function<void()>& change) {
  RequireOpen();
  if (m_inTransaction) {  // part of the caller's transaction
    change();
    return;
  }
  // The engine refusing the write (a full disk, a read-only or busy file)
  // is said as a write that failed whole, with the reason.
  try {
    m_db->Execute(QStringLiteral("BEGIN IMMEDIATE"));
  } catch (const CEngineError& e) {
    throw WriteFailed(m_db->Path(), e);
  }
  // The rows held here go back to these when anything fails.
  std::vector<qint64> rowids = m_rowids;
  std::vector<Values> rows = m_rows;
  const int pos = m_pos;
  m_inTransaction = true;
  m_mode = EditMode::None;
  const auto rollBack = [&] {
    m_inTransaction = false;
    // The engine may have ended the transaction itself; either way nothing stays.
    if (!sqlite3_get_autocommit(m_db->Handle()))
      sqlite3_exec(m_db->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_rowids = std::move(rowids);
    m_rows = std::move(rows);
    m_pos = pos;
  };
  try {
    change();
    m_db->Execute(QStringLiteral("COMMIT"));
  } catch (const CEngineError& e) {
    rollBack();
    if (e.code == 0) throw;  // a check of ours (a value that does not fit ...) says itself
    throw WriteFailed(m_db->Path(), e);
  } catch (...) {
    rollBack();
    throw;
  }
  m_inTransaction = false;
  m_pos = std::clamp(m_pos, -1, int(m_rows.size()));
}

void CSequenceRecordset::ShiftRowids(int first, int last, qint64 delta) {
  const int n = int(m_rows.size());
  if (delta == 0 || first >= last) return;
  const qint64 lo = m_rowids[size_t(first)];
  const qint64 hi = m_rowids[size_t(last - 1)];
  // The block stays between the rows around it.
  if (first > 0 && Plus(lo, delta) <= m_rowids[size_t(first - 1)]) FailNumbers();
  if (last < n && Plus(hi, delta) >= m_rowids[size_t(last)]) FailNumbers();
  // Lift: onto lift .. lift + (hi - lo), above every rowid in use and every target.
  if (__int128(hi) - lo > kMaxRowid) FailNumbers();
  const qint64 lift = Plus(std::max(m_rowids.back(), Plus(hi, delta)), 1);
  Plus(lift, hi - lo);
  const int count = last - first;
  EaseStore::DropOrphans(m_db->Handle());
  ExtraStore::DropOrphans(m_db->Handle());
  {
    CStatement up(m_db->Handle(),
                  QStringLiteral("UPDATE DataTable SET rowid=rowid-?1+?2 WHERE rowid BETWEEN ?1 AND ?3"));
    up.Bind(1, lo);
    up.Bind(2, lift);
    up.Bind(3, hi);
    up.Step();
    if (up.Changes() != count) FailChanged();
    EaseStore::Shift(m_db->Handle(), lo, hi, lift - lo);
    ExtraStore::Shift(m_db->Handle(), lo, hi, lift - lo);
  }
  {
    CStatement down(m_db->Handle(),
                    QStringLiteral("UPDATE DataTable SET rowid=rowid-?1+?2 WHERE rowid BETWEEN ?1 AND ?3"));
    down.Bind(1, lift);
    down.Bind(2, lo + delta);
    down.Bind(3, lift + (hi - lo));
    down.Step();
    if (down.Changes() != count) FailChanged();
    EaseStore::Shift(m_db->Handle(), lift, lift + (hi - lo), lo + delta - lift);
    ExtraStore::Shift(m_db->Handle(), lift, lift + (hi - lo), lo + delta - lift);
  }
  for (int i = first; i < last; ++i) m_rowids[size_t(i)] += delta;
}

void CSequenceRecordset::RereadRows(int index, int count) {
  if (count <= 0) return;
  QStringList cols;
  for (const QString& c : SequenceColumns()) cols << Quoted(c);
  CStatement select(m_db->Handle(), QStringLiteral("SELECT rowid,") + cols.join(u',') +
                                        QStringLiteral(" FROM DataTable WHERE rowid BETWEEN ? AND ? ORDER BY rowid"));
  select.Bind(1, m_rowids[size_t(index)]);
  select.Bind(2, m_rowids[size_t(index + count - 1)]);
  int i = index;
  while (select.Step()) {
    if (i >= index + count || sqlite3_column_int64(select.Get(), 0) != m_rowids[size_t(i)]) FailChanged();
    Values& v = m_rows[size_t(i)];
    for (int c = 0; c < kSequenceColumnCount; ++c)
      v[size_t(c)] = ToInt(sqlite3_column_int64(select.Get(), c + 1));
    ++i;
  }
  if (i != index + count) FailChanged();
}

qint64 CSequenceRecordset::InsertRows(int index, const std::vector<StoredRow>& rows) {
  RequireRows(index, 0);
  if (rows.empty()) return 0;
  for (const StoredRow& r : rows) CheckNewRow(r);
  qint64 renumbered = 0;
  RunInTransaction([&] {
    const int n = int(m_rows.size());
    const qint64 k = qint64(rows.size());
    EaseStore::DropOrphans(m_db->Handle());  // no entry passes to a new row
    ExtraStore::DropOrphans(m_db->Handle());
    constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    const bool hasBefore = index > 0, hasAfter = index < n;
    const qint64 before = hasBefore ? m_rowids[size_t(index - 1)] : kNone;

    // Rows that come back keep their rowids when these still fit in order.
    bool keep = true;
    qint64 last = before;
    for (const StoredRow& r : rows) {
      if (!r.rowid || *r.rowid <= last) keep = false;
      else last = *r.rowid;
    }
    if (hasAfter && last >= m_rowids[size_t(index)]) keep = false;

    std::vector<qint64> ids;
    ids.reserve(rows.size());
    if (keep) {
      for (const StoredRow& r : rows) ids.push_back(*r.rowid);
    } else {
      qint64 first = 0;  // the first new rowid
      if (!hasAfter) {
        first = Plus(hasBefore ? before : 0, 1);  // at the end, as the engine numbers an added row
      } else if (!hasBefore) {
        first = Plus(m_rowids[size_t(index)], -k);  // at the top: just below the first row
      } else {
        qint64 room = qint64(std::min<__int128>(__int128(m_rowids[size_t(index)]) - before - 1, kMaxRowid));
        if (room < k) {
          // Renumber the shorter side, leaving spare rowids for the next inserts here.
          const qint64 by = Plus(k - room, kSpareRowids);
          if (index < n - index) {
            ShiftRowids(0, index, -by);
            renumbered = -by;
          } else {
            ShiftRowids(index, n, by);
            renumbered = by;
          }
          room += by;
        }
        // In the middle of the free rowids: room both before and after them.
        first = m_rowids[size_t(index - 1)] + 1 + (room - k) / 2;
      }
      Plus(first, k);
      for (qint64 i = 0; i < k; ++i) ids.push_back(first + i);
    }

    std::unique_ptr<CStatement> insert;
    QStringList insertColumns;
    for (size_t i = 0; i < rows.size(); ++i) {
      const QStringList names = rows[i].ColumnNames();
      if (!insert || names != insertColumns) {
        QStringList quoted{QStringLiteral("rowid")};
        for (const QString& c : names) quoted << Quoted(c);
        insert = std::make_unique<CStatement>(
            m_db->Handle(), QStringLiteral("INSERT INTO DataTable(") + quoted.join(u',') +
                                QStringLiteral(") VALUES(") + QStringList(quoted.size(), QStringLiteral("?")).join(u',') +
                                u')');
        insertColumns = names;
      } else {
        insert->Reset();
      }
      insert->Bind(1, ids[i]);
      int param = 2;
      for (const auto& cell : rows[i].cells) BindCell(*insert, param++, cell.second);
      insert->Step();
      if (rows[i].ease != Ease::Linear) EaseStore::Write(m_db->Handle(), ids[i], rows[i].ease);
    }
    m_rowids.insert(m_rowids.begin() + index, ids.begin(), ids.end());
    m_rows.insert(m_rows.begin() + index, rows.size(), Values{});
    RereadRows(index, int(k));  // the values held here are what the file now holds
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].extra.concerned)
        ExtraStore::Write(m_db->Handle(), ids[i], rows[i].extra, ExtraStore::Digest(m_rows[size_t(index) + i]));
    if (m_pos >= index) m_pos += int(k);  // the current row stays current
  });
  return renumbered;
}

std::vector<StoredRow> CSequenceRecordset::RemoveRows(int index, int count, qint64 renumbered) {
  RequireRows(index, count);
  std::vector<StoredRow> removed;
  if (count == 0) return removed;
  RunInTransaction([&] {
    const qint64 first = m_rowids[size_t(index)];
    const qint64 last = m_rowids[size_t(index + count - 1)];
    {
      CStatement select(m_db->Handle(),
                        QStringLiteral("SELECT rowid,* FROM DataTable WHERE rowid BETWEEN ? AND ? ORDER BY rowid"));
      select.Bind(1, first);
      select.Bind(2, last);
      const int columns = sqlite3_column_count(select.Get());
      QStringList names;
      for (int c = 1; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(select.Get(), c));
      while (select.Step()) {
        StoredRow row;
        row.rowid = sqlite3_column_int64(select.Get(), 0);
        if (int(removed.size()) >= count || *row.rowid != m_rowids[size_t(index) + removed.size()]) FailChanged();
        row.cells.reserve(size_t(names.size()));
        for (int c = 1; c < columns; ++c) row.cells.emplace_back(names[c - 1], CellOf(select.Get(), c));
        removed.push_back(std::move(row));
      }
      if (int(removed.size()) != count) FailChanged();
    }
    for (const auto& [rowid, ease] : EaseStore::Take(m_db->Handle(), first, last))
      for (StoredRow& row : removed)
        if (row.rowid == rowid) row.ease = ease;
    for (StoredRow& row : removed) row.extra.concerned = true;  // none taken: none put back
    for (auto& [rowid, extra] : ExtraStore::Take(m_db->Handle(), first, last))
      for (StoredRow& row : removed)
        if (row.rowid == rowid) row.extra = std::move(extra);
    CStatement del(m_db->Handle(), QStringLiteral("DELETE FROM DataTable WHERE rowid BETWEEN ? AND ?"));
    del.Bind(1, first);
    del.Bind(2, last);
    del.Step();
    if (del.Changes() != count) FailChanged();
    m_rowids.erase(m_rowids.begin() + index, m_rowids.begin() + index + count);
    m_rows.erase(m_rows.begin() + index, m_rows.begin() + index + count);
    if (renumbered > 0) ShiftRowids(index, int(m_rows.size()), -renumbered);
    if (renumbered < 0) ShiftRowids(0, index, -renumbered);
    if (m_pos >= index + count) m_pos -= count;  // a row after them stays current
    else if (m_pos >= index) m_pos = index;      // the row after them becomes current
  });
  return removed;
}

void CSequenceRecordset::SwapRows(int a, int b) {
  RequireRows(a, 1);
  RequireRows(b, 1);
  if (a == b) return;
  RunInTransaction([&] {
    const qint64 ra = m_rowids[size_t(a)];
    const qint64 rb = m_rowids[size_t(b)];
    const qint64 spare = Plus(m_rowids.back(), 1);  // above every rowid in use
    CStatement move(m_db->Handle(), QStringLiteral("UPDATE DataTable SET rowid=? WHERE rowid=?"));
    const qint64 steps[3][2] = {{spare, ra}, {ra, rb}, {rb, spare}};
    EaseStore::DropOrphans(m_db->Handle());
    ExtraStore::DropOrphans(m_db->Handle());
    for (const auto& step : steps) {
      move.Reset();
      move.Bind(1, step[0]);
      move.Bind(2, step[1]);
      move.Step();
      if (move.Changes() != 1) FailChanged();
      EaseStore::Rename(m_db->Handle(), step[1], step[0]);
      ExtraStore::Rename(m_db->Handle(), step[1], step[0]);
    }
    std::swap(m_rows[size_t(a)], m_rows[size_t(b)]);
  });
}

StoredRow CSequenceRecordset::ReadCells(int index, const QStringList& columns, bool withExtra) const {
  RequireRows(index, 1);
  QStringList quoted;
  for (const QString& c : columns) quoted << Quoted(c);
  StoredRow row;
  row.rowid = m_rowids[size_t(index)];
  if (withExtra) row.extra = ExtraStore::Entries(m_db->Handle(), *row.rowid);
  if (columns.isEmpty()) return row;
  CStatement select(m_db->Handle(),
                    QStringLiteral("SELECT ") + quoted.join(u',') + QStringLiteral(" FROM DataTable WHERE rowid=?"));
  select.Bind(1, *row.rowid);
  if (!select.Step()) FailChanged();
  for (int c = 0; c < columns.size(); ++c) row.cells.emplace_back(columns[c], CellOf(select.Get(), c));
  return row;
}

void CSequenceRecordset::WriteCells(int index, const StoredRow& row) {
  RequireRows(index, 1);
  if (row.cells.empty()) return;
  CheckNewRow(row);  // new values must fit their columns; stored ones go back as they were
  RunInTransaction([&] {
    const qint64 digestBefore = ExtraStore::Digest(m_rows[size_t(index)]);
    QStringList sets;
    for (const auto& cell : row.cells) sets << Quoted(cell.first) + QStringLiteral("=?");
    CStatement update(m_db->Handle(),
                      QStringLiteral("UPDATE DataTable SET ") + sets.join(u',') + QStringLiteral(" WHERE rowid=?"));
    int param = 1;
    for (const auto& cell : row.cells) BindCell(update, param++, cell.second);
    update.Bind(param, m_rowids[size_t(index)]);
    update.Step();
    if (update.Changes() != 1) FailChanged();
    RereadRows(index, 1);
    const qint64 digestNow = ExtraStore::Digest(m_rows[size_t(index)]);
    if (row.extra.concerned) ExtraStore::Write(m_db->Handle(), m_rowids[size_t(index)], row.extra, digestNow);
    else ExtraStore::FollowValues(m_db->Handle(), m_rowids[size_t(index)], digestBefore, digestNow);
  });
}
