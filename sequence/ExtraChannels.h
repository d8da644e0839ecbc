// The positions of channels 17..128 (boards 2..8), kept in the sequence file
// beside "DataTable", whose 18 columns stay those of board 1:
//   "ExtraChannels"(行, 通道, 位置): one entry per row and channel, 行 the
//     row's rowid in "DataTable", 通道 the channel 17..128;
//   "ExtraRowDigest"(行, 摘要): for each row given entries, a digest of the 18
//     values of its "DataTable" row as they stood when its entries were
//     stored, so that a row another program changed since is told apart.
// Readers of "DataTable" never look at them; a file whose sequence uses board
// 1 alone has neither table (they are made with the first entry stored).
//
// Invariants, as for the eases (sequence/EaseStore.h):
//   - entries and digests follow their rows through every placement of rows
//     (sequence/RowOrder.cpp): shifted and renamed with the rowids in the
//     same transaction, taken out with a row (StoredRow::extra) and put back
//     with it;
//   - entries whose row is gone are dropped before rowids are given out, so
//     they never pass to another row; otherwise nothing here is written back
//     for being odd (an entry of a channel outside 17..128 is left alone and
//     never read);
//   - a row with no entry for a channel holds the row before's position of
//     it, the first row the channel's 中位.
// Values only ever reach the engine as bound parameters.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

inline constexpr int kFirstExtraChannel = 17;
inline constexpr int kLastExtraChannel = 128;

// A row's entries as stored: (channel, position), and the digest stored with them.
struct ExtraEntries {
  bool concerned = false;  // the row's entries are written (or were taken) with it
  std::vector<std::pair<int, int>> entries;
  std::optional<qint64> digest;  // as stored; none: made from the row's values when written
};

namespace ExtraStore {

bool TableExists(sqlite3* db);
// The digest of a row's 18 values of "DataTable" in their declared order.
qint64 Digest(const std::array<int, 18>& values);

// Each row of `rowids` (ascending) with positions for channels 17 ..
// 16 + centres.size(): an entry where there is one, else the row before's,
// else centres[c - 17].
std::vector<std::vector<int>> Read(sqlite3* db, const std::vector<qint64>& rowids, const std::vector<int>& centres);

// Replaces the row's entries (and digest) by `e` (nothing made for no entries).
void Write(sqlite3* db, qint64 rowid, const ExtraEntries& e, qint64 digestNow);
// The row's values of "DataTable" are now `digestNow`: a digest that matched
// `digestBefore` follows them; one that did not (another program's change
// not yet seen to) stays.
void FollowValues(sqlite3* db, qint64 rowid, qint64 digestBefore, qint64 digestNow);
// The entries of rowids lo..hi move by `delta`.
void Shift(sqlite3* db, qint64 lo, qint64 hi, qint64 delta);
// The entries of `from` go to `to` (which has none).
void Rename(sqlite3* db, qint64 from, qint64 to);
// The entries of rowid `rowid` as stored (concerned), left in the table.
ExtraEntries Entries(sqlite3* db, qint64 rowid);
// Takes the entries of rowids lo..hi out: rowid and entries, each.
std::vector<std::pair<qint64, ExtraEntries>> Take(sqlite3* db, qint64 lo, qint64 hi);
// Drops entries and digests whose row is no longer in "DataTable".
void DropOrphans(sqlite3* db);

// What the open of a file finds amiss, to be named once.
struct Findings {
  std::vector<int> changedRows;  // 0-based rows whose values are no longer those their entries were stored with
  int outsideChannels = 0;       // entries of a channel outside 17..128
  int withoutRow = 0;            // entries whose row does not exist
  bool Any() const { return !changedRows.empty() || outsideChannels > 0 || withoutRow > 0; }
};
// `values`: each row's 18 values, in the order of `rowids` (ascending).
Findings Check(sqlite3* db, const std::vector<qint64>& rowids, const std::vector<std::array<int, 18>>& values);
// Those findings in the operator's words (empty for none).
QString FindingsText(const Findings& f);

}  // namespace ExtraStore
