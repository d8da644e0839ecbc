/*
 * Turns each edit of the sequence's rows into a command object that can do and undo itself,
 * keeping done commands on one stack and undone ones on another. The public operations check the
 * indexes they are given, build the stored cells and hand a command to Run, which executes it in a
 * transaction, records it and announces the RowChange. Undo and Redo pass commands between the
 * ends of the two stacks. Commands hold row indexes, not identities, so they fit only when taken
 * back in strict reverse order on the same file; a changed file serial therefore empties both
 * stacks.
 */
#include "sequence/EditHistory.h"

#include "res/Strings.h"
#include "res/StringsDb.h"

#include <QStringList>

#include <algorithm>

namespace {

[[noreturn]] void FailRow() { throw CEngineError{Str::T(Str::kDbNoCurrentRecord)}; }

// After rows left from `index`: the row now at that place, else the last, else none.
int SelectAtPlace(const CSequenceRecordset& rows, int index) {
  const int n = rows.GetRecordCount();
  // With five rows and the last one (index 4) taken out, n is 4 and the result is 3; with row 1
  // taken out it stays 1.
  return n == 0 ? -1 : std::min(index, n - 1);
}

}  // namespace

// One change of rows. Do and Undo each run inside one transaction; Do may run
// again after Undo (redo) and then does exactly what it did the first time.
class CEditHistory::CCommand {
 public:
  virtual ~CCommand() = default;
  virtual RowChange Do(CSequenceRecordset& rows) = 0;
  virtual RowChange Undo(CSequenceRecordset& rows) = 0;
};

// New rows before row `index`. Undo takes them out and gives the rows after
// them back their rowids.
class CEditHistory::CInsertRows : public CCommand {
 public:
  CInsertRows(int index, std::vector<StoredRow> rows) : m_index(index), m_new(std::move(rows)) {}
  RowChange Do(CSequenceRecordset& rows) override {
    m_renumbered = rows.InsertRows(m_index, m_new);
    const int k = int(m_new.size());
    // Three rows pasted at index 2 occupy 2 to 4, so 4 is selected. The callers never pass an
    // empty list, for which this would name the row before.
    return {RowChange::Kind::Inserted, m_index, k, -1, m_index + k - 1};
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    const int k = int(m_new.size());
    rows.RemoveRows(m_index, k, m_renumbered);
    return {RowChange::Kind::Removed, m_index, k, -1, SelectAtPlace(rows, m_index)};
  }

 private:
  int m_index;
  std::vector<StoredRow> m_new;
  qint64 m_renumbered = 0;
};

// One row taken out. Undo puts it back as it was stored, with its rowid.
class CEditHistory::CRemoveRow : public CCommand {
 public:
  explicit CRemoveRow(int index) : m_index(index) {}
  RowChange Do(CSequenceRecordset& rows) override {
    m_removed = rows.RemoveRows(m_index, 1);
    return {RowChange::Kind::Removed, m_index, 1, -1, SelectAtPlace(rows, m_index)};
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    rows.InsertRows(m_index, m_removed);
    return {RowChange::Kind::Inserted, m_index, 1, -1, m_index};
  }

 private:
  int m_index;
  std::vector<StoredRow> m_removed;
};

// Two neighbouring rows exchange places; its own undo.
class CEditHistory::CSwapRows : public CCommand {
 public:
  CSwapRows(int from, int to) : m_from(from), m_to(to) {}
  RowChange Do(CSequenceRecordset& rows) override {
    rows.SwapRows(m_from, m_to);
    return {RowChange::Kind::Moved, m_from, 1, m_to, m_to};
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    rows.SwapRows(m_from, m_to);
    return {RowChange::Kind::Moved, m_to, 1, m_from, m_from};
  }

 private:
  int m_from, m_to;
};

// Cells of one row written. Undo writes back the cells as they were stored.
class CEditHistory::CWriteCells : public CCommand {
 public:
  CWriteCells(int index, StoredRow cells) : m_index(index), m_new(std::move(cells)) {}
  int Index() const { return m_index; }
  RowChange Do(CSequenceRecordset& rows) override {
    // The old cells must be read before the write, and for the same columns as the write, so that
    // undo touches nothing the command left alone.
    m_old = rows.ReadCells(m_index, m_new.ColumnNames(), m_new.extra.concerned);
    rows.WriteCells(m_index, m_new);
    return {RowChange::Kind::Rewritten, m_index, 1, -1, m_index};
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    rows.WriteCells(m_index, m_old);
    return {RowChange::Kind::Rewritten, m_index, 1, -1, m_index};
  }

 private:
  int m_index;
  StoredRow m_new;
  StoredRow m_old;
};

// Cells of several rows written as one command; undone last row first.
class CEditHistory::CWriteRows : public CCommand {
 public:
  explicit CWriteRows(std::vector<CWriteCells> rows) : m_rows(std::move(rows)) {}
  RowChange Do(CSequenceRecordset& rows) override {
    for (CWriteCells& w : m_rows) w.Do(rows);
    return Span();
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    // The reverse order matters when a row is listed twice: the second entry saved what the first
    // had written, so the first must be undone last to bring back the original cells.
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) it->Undo(rows);
    return Span();
  }

 private:
  RowChange Span() const {
    // Needs at least one row, which ModifyPoses and SetStepTimes make sure of by returning early
    // on an empty list. Rows 7, 2 and 4 give first 2 and count 6: the span includes rows that were
    // not written.
    int first = m_rows.front().Index(), last = first;
    for (const CWriteCells& w : m_rows) first = std::min(first, w.Index()), last = std::max(last, w.Index());
    return {RowChange::Kind::Rewritten, first, last - first + 1, -1, first};
  }
  std::vector<CWriteCells> m_rows;
};

// A run of rows replaced by others. Undo takes the new rows out and puts the
// old ones back as they were stored, with their rowids.
class CEditHistory::CReplaceRows : public CCommand {
 public:
  CReplaceRows(int index, int count, std::vector<StoredRow> rows)
      : m_index(index), m_count(count), m_new(std::move(rows)) {}
  RowChange Do(CSequenceRecordset& rows) override {
    m_old = rows.RemoveRows(m_index, m_count);
    m_renumbered = rows.InsertRows(m_index, m_new);
    return Change(rows, m_count, int(m_new.size()));
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    rows.RemoveRows(m_index, int(m_new.size()), m_renumbered);
    rows.InsertRows(m_index, m_old);
    return Change(rows, int(m_new.size()), m_count);
  }

 private:
  // The two counts change places between Do and Undo. When two rows at index 3 are replaced by
  // five, Do reports count 2, added 5 and selects 7; Undo reports count 5, added 2 and selects 4.
  RowChange Change(const CSequenceRecordset& rows, int out, int in) const {
    RowChange c{RowChange::Kind::Replaced, m_index, out, -1, -1};
    c.added = in;
    c.select = in > 0 ? m_index + in - 1 : SelectAtPlace(rows, m_index);
    return c;
  }
  int m_index, m_count;
  std::vector<StoredRow> m_new;
  std::vector<StoredRow> m_old;
  qint64 m_renumbered = 0;
};

// Several commands as one: done in order, undone in reverse, in the one
// transaction of the step.
class CEditHistory::CCompound : public CCommand {
 public:
  CCompound(std::vector<std::unique_ptr<CCommand>> parts, int first, int count, int undoSelect)
      : m_parts(std::move(parts)), m_first(first), m_count(count), m_undoSelect(undoSelect) {}
  // The row to select after Do; -1: the row now at the first one's place.
  int doSelect = -1;
  RowChange Do(CSequenceRecordset& rows) override {
    // The RowChange of each part is dropped, since its indexes describe a state in between; the
    // compound reports one change for the final rows.
    for (auto& part : m_parts) part->Do(rows);
    return {RowChange::Kind::Many, m_first, m_count, -1, doSelect >= 0 ? doSelect : SelectAtPlace(rows, m_first)};
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it) (*it)->Undo(rows);
    return {RowChange::Kind::Many, m_first, m_count, -1, m_undoSelect};
  }

 private:
  std::vector<std::unique_ptr<CCommand>> m_parts;
  int m_first, m_count, m_undoSelect;
};

// Eases given to rows; undo gives them back the ones they had.
class CEditHistory::CSetEases : public CCommand {
 public:
  CSetEases(std::vector<std::pair<int, Ease>> old, Ease ease) : m_old(std::move(old)), m_ease(ease) {}
  RowChange Do(CSequenceRecordset& rows) override {
    for (const auto& [index, was] : m_old) rows.SetEase(index, m_ease);
    return Span();
  }
  RowChange Undo(CSequenceRecordset& rows) override {
    for (const auto& [index, was] : m_old) rows.SetEase(index, was);
    return Span();
  }

 private:
  RowChange Span() const {
    // The ends of the list are the lowest and highest row because SetEases fills it from sorted
    // indexes; it never runs the command with an empty list.
    const int first = m_old.front().first, last = m_old.back().first;
    return {RowChange::Kind::Rewritten, first, last - first + 1, -1, first};
  }
  std::vector<std::pair<int, Ease>> m_old;  // sorted by row
  Ease m_ease;
};

namespace {
// Sorted, each once; throws when one is not a row.
std::vector<int> RowsOf(std::vector<int> indexes, int count) {
  // std::unique drops only neighbouring equals, hence the sort first: {3, 1, 3} becomes {1, 3}.
  // The callers rely on the order too, taking front() and back() as the lowest and highest row.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  for (int i : indexes)
    if (i < 0 || i >= count) FailRow();
  return indexes;
}
}  // namespace

CEditHistory::CEditHistory(CSequenceRecordset& rows) : m_rows(rows) {}
// Defined here, where CCommand is a complete type, because the unique_ptr members must be able to
// delete the commands.
CEditHistory::~CEditHistory() = default;

void CEditHistory::ForgetIfAnotherFile() {
  // Run, CanUndo and CanRedo make this check on each call, so the history notices another file
  // without being told. Without it an old command would change rows at the same indexes in the new
  // file.
  if (m_fileSerial == m_rows.FileSerial()) return;
  Clear();
  m_fileSerial = m_rows.FileSerial();
}

void CEditHistory::Announce(const RowChange& change) {
  if (change.kind != RowChange::Kind::None && onChanged) onChanged(change);
}

void CEditHistory::Clear() {
  m_undo.clear();
  m_redo.clear();
}

RowChange CEditHistory::Run(std::unique_ptr<CCommand> command) {
  ForgetIfAnotherFile();
  RowChange change;
  // If Do throws, the exception leaves before either stack is touched, so the redo commands
  // survive a failed edit.
  m_rows.RunInTransaction([&] { change = command->Do(m_rows); });
  m_undo.push_back(std::move(command));
  // The undone commands refer to row positions as they were before this edit, so they can no
  // longer be replayed.
  m_redo.clear();
  // Comes last, so that a listener asking CanUndo or CanRedo sees the stacks as they now stand.
  Announce(change);
  return change;
}

RowChange CEditHistory::Add(const MotionRecord& row) {
  return Run(std::make_unique<CInsertRows>(m_rows.GetRecordCount(), std::vector<StoredRow>{StoredRowOf(row)}));
}

RowChange CEditHistory::Insert(int index, const MotionRecord& row) {
  if (index < 0 || index > m_rows.GetRecordCount()) FailRow();
  return Run(std::make_unique<CInsertRows>(index, std::vector<StoredRow>{StoredRowOf(row)}));
}

RowChange CEditHistory::Paste(int index, const std::vector<MotionRecord>& rows) {
  if (index < 0 || index > m_rows.GetRecordCount()) FailRow();
  if (rows.empty()) return {};
  std::vector<StoredRow> stored;
  stored.reserve(rows.size());
  for (const MotionRecord& r : rows) stored.push_back(StoredRowOf(r));
  return Run(std::make_unique<CInsertRows>(index, std::move(stored)));
}

RowChange CEditHistory::Modify(int index, int stepTime, const Pose& pose, const std::vector<int>& extra) {
  if (index < 0 || index >= m_rows.GetRecordCount()) FailRow();
  MotionRecord r;
  r.positions = pose;
  r.extra = extra;
  StoredRow cells = StoredRowOf(r);
  cells.cells.erase(cells.cells.begin() + kColTotalTime);  // "总时间" stays
  // The first cell is "时间", as the cells stand in column order. The step time of r was never
  // filled in, so the value has to be put in here.
  cells.cells.front().second = StoredCell::Int(stepTime);
  return Run(std::make_unique<CWriteCells>(index, std::move(cells)));
}

RowChange CEditHistory::ModifyPoses(const std::vector<std::pair<int, Pose>>& poses,
                                    const std::vector<std::vector<int>>& extras) {
  if (poses.empty()) return {};
  const auto& names = SequenceColumns();
  std::vector<CWriteCells> writes;
  for (size_t n = 0; n < poses.size(); ++n) {
    const auto& [index, pose] = poses[n];
    if (index < 0 || index >= m_rows.GetRecordCount()) FailRow();
    StoredRow cells;
    // The list of extras may be shorter than poses: with 3 poses and 2 extras, the third row takes
    // the other branch and keeps its channels 17.. as they are.
    if (n < extras.size()) {  // the 16 channels and channels 17.., as a new row holds them
      MotionRecord r;
      r.positions = pose;
      r.extra = extras[n];
      cells = StoredRowOf(r);
      cells.cells.erase(cells.cells.begin(), cells.cells.begin() + kColChannel1);  // "时间" and "总时间" stay
    } else {
      for (int k = 0; k < 16; ++k)
        cells.cells.emplace_back(names[size_t(kColChannel1 + k)], StoredCell::Int(pose[size_t(k)]));
    }
    writes.emplace_back(index, std::move(cells));
  }
  // The indexes are all checked while the list is built, before Run is reached, so a bad one in
  // the middle leaves the rows named before it unwritten.
  return Run(std::make_unique<CWriteRows>(std::move(writes)));
}

RowChange CEditHistory::SetStepTime(int index, int stepTime) {
  if (index < 0 || index >= m_rows.GetRecordCount()) FailRow();
  StoredRow cells;
  cells.cells.emplace_back(SequenceColumns()[kColStepTime], StoredCell::Int(stepTime));
  return Run(std::make_unique<CWriteCells>(index, std::move(cells)));
}

RowChange CEditHistory::SetStepTimes(const std::vector<std::pair<int, int>>& stepTimes) {
  if (stepTimes.empty()) return {};
  std::vector<CWriteCells> writes;
  for (const auto& [index, stepTime] : stepTimes) {
    if (index < 0 || index >= m_rows.GetRecordCount()) FailRow();
    StoredRow cells;
    cells.cells.emplace_back(SequenceColumns()[kColStepTime], StoredCell::Int(stepTime));
    writes.emplace_back(index, std::move(cells));
  }
  return Run(std::make_unique<CWriteRows>(std::move(writes)));
}

RowChange CEditHistory::Delete(int index) {
  if (index < 0 || index >= m_rows.GetRecordCount()) FailRow();
  return Run(std::make_unique<CRemoveRow>(index));
}

RowChange CEditHistory::Replace(int index, int count, const std::vector<MotionRecord>& rows,
                                const std::vector<Ease>& eases) {
  if (index < 0 || count < 0 || index + count > m_rows.GetRecordCount()) FailRow();
  if (count == 0 && rows.empty()) return {};
  std::vector<StoredRow> stored;
  stored.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    stored.push_back(StoredRowOf(rows[i]));
    if (i < eases.size()) stored.back().ease = eases[i];
  }
  return Run(std::make_unique<CReplaceRows>(index, count, std::move(stored)));
}

RowChange CEditHistory::SplitRow(int index, const MotionRecord& row, int restStepTime) {
  if (index < 0 || index >= m_rows.GetRecordCount()) FailRow();
  StoredRow rest;
  rest.cells.emplace_back(SequenceColumns()[kColStepTime], StoredCell::Int(restStepTime));
  std::vector<std::unique_ptr<CCommand>> parts;
  // The insertion pushes the old row from index to index + 1, which is why the second part writes
  // there. Splitting row 4 of 1000 into 400 and 600 leaves 400 at row 4 and 600 at row 5; undo
  // first rewrites row 5 to 1000, then takes row 4 out.
  parts.push_back(std::make_unique<CInsertRows>(index, std::vector<StoredRow>{StoredRowOf(row)}));
  parts.push_back(std::make_unique<CWriteCells>(index + 1, std::move(rest)));
  auto compound = std::make_unique<CCompound>(std::move(parts), index, 2, index);
  compound->doSelect = index;
  return Run(std::move(compound));
}

RowChange CEditHistory::Move(int from, int to) {
  const int n = m_rows.GetRecordCount();
  if (from < 0 || from >= n || to < 0 || to >= n || (to != from - 1 && to != from + 1)) FailRow();
  return Run(std::make_unique<CSwapRows>(from, to));
}

RowChange CEditHistory::DeleteRows(std::vector<int> indexes) {
  indexes = RowsOf(std::move(indexes), m_rows.GetRecordCount());
  if (indexes.empty()) return {};
  // One row goes through Delete so that the change is Removed with a single line, not Many, which
  // has the lines read anew.
  if (indexes.size() == 1) return Delete(indexes.front());
  std::vector<std::unique_ptr<CCommand>> parts;
  // From the last, so that each index still names its row.
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) parts.push_back(std::make_unique<CRemoveRow>(*it));
  return Run(std::make_unique<CCompound>(std::move(parts), indexes.front(), int(indexes.size()), indexes.front()));
}

RowChange CEditHistory::MoveRows(std::vector<int> indexes, int by) {
  const int n = m_rows.GetRecordCount();
  indexes = RowsOf(std::move(indexes), n);
  if (indexes.empty() || (by != -1 && by != 1)) return {};
  if (indexes.size() == 1) {
    const int to = indexes.front() + by;
    return to < 0 || to >= n ? RowChange{} : Move(indexes.front(), to);
  }
  // The list is sorted, so testing its two ends covers the rest. Rows {0, 3} moved up are refused
  // as a whole, though row 3 has room.
  if (indexes.front() + by < 0 || indexes.back() + by >= n) return {};
  // Up from the first, down from the last: each row steps over a row that is
  // not moving (or has moved already).
  std::vector<std::unique_ptr<CCommand>> parts;
  // Rows {1, 2} of A B C D moved up: swapping 1 with 0 gives B A C D, then 2 with 1 gives B C A D.
  // In the other order the result would be C A B D, with the two rows' own order lost.
  if (by < 0)
    for (int i : indexes) parts.push_back(std::make_unique<CSwapRows>(i, i - 1));
  else
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) parts.push_back(std::make_unique<CSwapRows>(*it, *it + 1));
  auto compound = std::make_unique<CCompound>(std::move(parts), indexes.front(), int(indexes.size()), indexes.front());
  compound->doSelect = indexes.front() + by;
  return Run(std::move(compound));
}

RowChange CEditHistory::SetEases(std::vector<int> indexes, Ease ease) {
  indexes = RowsOf(std::move(indexes), m_rows.GetRecordCount());
  const std::vector<Ease> eases = m_rows.Eases();
  std::vector<std::pair<int, Ease>> old;
  // Rows that already have the ease are left out, so undo restores only what changed. The lookup
  // is by row index and relies on Eases() giving one entry per row.
  for (int i : indexes)
    if (eases[size_t(i)] != ease) old.emplace_back(i, eases[size_t(i)]);
  if (old.empty()) return {};
  return Run(std::make_unique<CSetEases>(std::move(old), ease));
}

bool CEditHistory::CanUndo() {
  ForgetIfAnotherFile();
  return !m_undo.empty();
}

bool CEditHistory::CanRedo() {
  ForgetIfAnotherFile();
  return !m_redo.empty();
}

RowChange CEditHistory::Undo() {
  if (!CanUndo()) return {};
  RowChange change;
  // The command stays on m_undo while it runs; it is moved across only after the transaction has
  // succeeded.
  m_rows.RunInTransaction([&] { change = m_undo.back()->Undo(m_rows); });
  m_redo.push_back(std::move(m_undo.back()));
  m_undo.pop_back();
  Announce(change);
  return change;
}

RowChange CEditHistory::Redo() {
  if (!CanRedo()) return {};
  RowChange change;
  m_rows.RunInTransaction([&] { change = m_redo.back()->Do(m_rows); });
  m_undo.push_back(std::move(m_redo.back()));
  m_redo.pop_back();
  Announce(change);
  return change;
}
