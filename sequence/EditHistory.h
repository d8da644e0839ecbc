// The history of changes to the rows of the open sequence: every change of
// rows (add, modify, a step time, delete, insert, paste, move) is a command
// that can be undone and redone. Each command, and each undo or redo, reaches
// the file as one transaction before it returns: a failure or a killed
// process leaves the rows before or after it, never between. An undo puts
// back exactly the rows that were there (every column as stored, the same
// rowids), so undo and redo walk the file through the same states.
//
// The history belongs to the open file: it forgets itself when another file
// is opened (New, Load) and when told to (Save as). No widgets here; the
// record list follows the RowChange each operation returns.
//
// Another view that edits rows (a timeline changing one row's step time, for
// instance) goes through the same commands: SetStepTime is the undoable form
// of writing "时间" alone, the same write Modify makes for the whole pose.
#pragma once

#include "link/RateCode.h"
#include "sequence/EasedRows.h"
#include "sequence/SequenceDb.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What a command did to the rows, and so to the record list's lines.
struct RowChange {
  // Many: rows changed in several places at once; the lines are read anew.
  enum class Kind { None, Inserted, Removed, Moved, Rewritten, Replaced, Many };
  Kind kind = Kind::None;
  int index = -1;   // first row concerned (Moved: where it was)
  int count = 0;    // Inserted, Removed, Rewritten, Many: how many rows (from index on); Moved: 1; Replaced: rows taken out
  int to = -1;      // Moved: where it is now
  int select = -1;  // the line to select afterwards, -1 for none
  int added = 0;    // Replaced: rows put in their place
  bool operator==(const RowChange& o) const {
    return kind == o.kind && index == o.index && count == o.count && to == o.to && select == o.select &&
           added == o.added;
  }
};

class CEditHistory {
 public:
  explicit CEditHistory(CSequenceRecordset& rows);
  ~CEditHistory();
  CEditHistory(const CEditHistory&) = delete;
  CEditHistory& operator=(const CEditHistory&) = delete;

  // The commands. Rows are row indexes of the open row set; a row index out
  // of range, a value that does not fit its column or an engine error throws
  // CEngineError with nothing changed and nothing added to the history.
  // Step times are taken as given: the interval rule is the caller's.

  // The row joins the end. Selects it.
  RowChange Add(const MotionRecord& row);
  // The row goes before row `index` (at the end when index is the row count).
  // Selects it.
  RowChange Insert(int index, const MotionRecord& row);
  // The rows go before row `index` (at the end when index is the row count),
  // in their order. Selects the last of them, so that a second paste follows it.
  RowChange Paste(int index, const std::vector<MotionRecord>& rows);
  // Writes "时间" and the 16 channels of row `index`; "总时间" stays. Its
  // channels 17.. are written when `extra` holds them, else they stay.
  // Selects it.
  RowChange Modify(int index, int stepTime, const Pose& pose, const std::vector<int>& extra = {});
  // Writes the 16 channels of each row given ("时间" and "总时间" stay), as
  // one command, and its channels 17.. when `extras` holds them (one per
  // row given; empty: they stay). Selects the first; the change spans the
  // first to the last.
  RowChange ModifyPoses(const std::vector<std::pair<int, Pose>>& poses,
                        const std::vector<std::vector<int>>& extras = {});
  // Writes "时间" of row `index` alone, as Modify writes it. Selects it.
  RowChange SetStepTime(int index, int stepTime);
  // Writes "时间" alone of each row given, (row, step time), as one command
  // (a group of rows moved or stretched). Selects the first; the change spans
  // the first to the last.
  RowChange SetStepTimes(const std::vector<std::pair<int, int>>& stepTimes);
  // Takes row `index` out; the rows after it move up. Selects the row now at
  // its place (the new last row when it was the last; none when none is left).
  RowChange Delete(int index);
  // Rows index .. index+count-1 give way to `rows` (a recorded pass merged
  // in), as one command; the new rows carry `eases` (one per row; missing
  // ones Linear) and their channels 17.. (MotionRecord::extra). Selects the
  // last new row (none when none is put in).
  RowChange Replace(int index, int count, const std::vector<MotionRecord>& rows, const std::vector<Ease>& eases = {});
  // `row` goes before row `index`, which keeps every cell but "时间": that
  // becomes `restStepTime` (a row split in two on the timeline), as one
  // command. Selects the new row; the undo selects row `index` again.
  RowChange SplitRow(int index, const MotionRecord& row, int restStepTime);
  // Moves row `from` one place up or down (`to` is from - 1 or from + 1).
  // Selects it at its new place.
  RowChange Move(int from, int to);
  // Several rows at once, each one command of the history (one undo step).
  // A single row is Delete or Move itself. DeleteRows takes the rows out and
  // selects the row now at the first one's place. MoveRows moves each row one
  // place (`by` -1 up, +1 down), keeping their order and their gaps; when one
  // of them is at that end already, nothing changes (Kind::None). Selects the
  // first row at its new place; the undo selects it at its old one.
  RowChange DeleteRows(std::vector<int> indexes);
  RowChange MoveRows(std::vector<int> indexes, int by);
  // Gives each of the rows the ease (sequence/EaseStore.h), as one command;
  // "DataTable" stays as it is. Rows that have it already change nothing;
  // when none changes, nothing is added (Kind::None). Selects the first.
  RowChange SetEases(std::vector<int> indexes, Ease ease);

  bool CanUndo();
  bool CanRedo();
  // Takes back the last command (puts back the one undone last). Selects the
  // row it changed, or after a removal the row now at that place. Nothing to
  // undo (redo): returns Kind::None and changes nothing. When it fails, the
  // command stays where it was in the history.
  RowChange Undo();
  RowChange Redo();
  // Forgets every command: a new history for the file that is open now.
  void Clear();

  // Called once after each command, undo or redo that changed rows (not for
  // Kind::None, nor for one that failed), with the change it returns.
  std::function<void(const RowChange&)> onChanged;

 private:
  class CCommand;
  class CInsertRows;
  class CRemoveRow;
  class CSwapRows;
  class CWriteCells;
  class CWriteRows;
  class CReplaceRows;
  class CCompound;
  class CSetEases;
  RowChange Run(std::unique_ptr<CCommand> command);
  void ForgetIfAnotherFile();
  void Announce(const RowChange& change);  // to onChanged

  CSequenceRecordset& m_rows;
  quint64 m_fileSerial = 0;  // the file the commands belong to
  std::vector<std::unique_ptr<CCommand>> m_undo;
  std::vector<std::unique_ptr<CCommand>> m_redo;
};
