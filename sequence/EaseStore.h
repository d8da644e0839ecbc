// The eases of the rows, kept in the sequence file in a table of its own
// beside "DataTable": "RowEase", one row per eased row, "行" (the rowid of
// that row in "DataTable") and "缓动" (its ease, 1..4 of Ease). Readers of
// "DataTable" never look at it and its rows and columns never change for it.
//
// Invariants:
//   - a row without an entry is Linear; the table is made when an ease is
//     first set, so a file where none ever was set has no table;
//   - an entry follows its row through every placement of rows
//     (sequence/RowOrder.cpp): renumbering and exchanging rowids move the
//     entries in the same transaction, a row taken out takes its entry with
//     it (StoredRow::ease) and a row put back brings it again;
//   - an entry whose row is gone (a file changed by a program that knows
//     nothing of eases) is dropped before rowids are given out, so that it
//     never passes to another row;
//   - an entry holding anything but an ease 1..4 reads as Linear.
// Values only ever reach the engine as bound parameters.
#pragma once

#include "sequence/EasedRows.h"

#include <QtGlobal>
#include <utility>
#include <vector>

struct sqlite3;

namespace EaseStore {

bool TableExists(sqlite3* db);
// The ease of each row of `rowids` (ascending): Linear where there is no entry.
std::vector<Ease> Read(sqlite3* db, const std::vector<qint64>& rowids);
// Sets the ease of the row `rowid` (Linear: its entry goes; the table is
// made only for an ease other than Linear). Runs inside the caller's transaction.
void Write(sqlite3* db, qint64 rowid, Ease ease);
// The entries of rowids lo..hi move by `delta` (as the rows do).
void Shift(sqlite3* db, qint64 lo, qint64 hi, qint64 delta);
// The entry of `from` goes to `to` (which has none).
void Rename(sqlite3* db, qint64 from, qint64 to);
// Takes the entries of rowids lo..hi out of the table: (rowid, ease) each.
std::vector<std::pair<qint64, Ease>> Take(sqlite3* db, qint64 lo, qint64 hi);
// Drops the entries whose row is no longer in "DataTable".
void DropOrphans(sqlite3* db);

}  // namespace EaseStore
