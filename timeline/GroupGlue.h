// The main window's side of groups of rows on the timeline: the record
// list's selection set from the rows lane, several step times written as one
// step of the edit history with the selection kept, the selected lines
// deleted as "删除" deletes them, and the stretch button on the timeline's bar.
#pragma once

#include <utility>
#include <vector>

class CPelmoraDlg;

void SelectGroupLines(CPelmoraDlg& dlg, const std::vector<int>& lines, int mark);
// The interval rule holds for each step time (with its message); returns
// whether the rows were written.
bool WriteGroupStepTimes(CPelmoraDlg& dlg, const std::vector<std::pair<int, int>>& stepTimes);
void DeleteGroupLines(CPelmoraDlg& dlg);
void AttachGroupTools(CPelmoraDlg& dlg);  // to the timeline window just made
