// The main window's glue to the history of the open file's rows
// (sequence/EditHistory.h, kept by the sequence document): every change of rows, add, modify and delete
// included, goes through History(); the record list then follows the change
// line for line and the changed line is selected. Defined in
// sequence/EditCommands.cpp, beside the window's editing commands.
#pragma once

class CEditHistory;
class CPelmoraDlg;
class CSequenceDocument;
struct RowChange;

class CEditGlue {
 public:
  CEditGlue(CPelmoraDlg& dlg, CSequenceDocument& sequence);
  CEditGlue(const CEditGlue&) = delete;
  CEditGlue& operator=(const CEditGlue&) = delete;

  CEditHistory& History();  // the history of the open file's rows
  void SetUp();             // shortcuts, the record list's context menu
  void StartHistory();      // New, Load, Save as: a new history for the file
  void FollowRowChange(const RowChange& change);  // the list follows, the line is selected
  void UpdateActions();     // undo and redo enabled when there is something to take
  // Writes one line's step time as an undoable command, the write "修改"
  // makes (for other views of the sequence, such as a timeline). The interval
  // rule applies with its message. Returns whether the row was written.
  bool ChangeRecordStepTime(int line, int stepTime);

 private:
  CPelmoraDlg& m_dlg;
  CSequenceDocument& m_sequence;
};
