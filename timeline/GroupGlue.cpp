/*
 * Carries out on the main window what the timeline's host passes on for a group of rows. Selecting
 * lines and writing step times both go through the dialog's Dispatch and finish in the record
 * list's click handler, so the window follows the marked line.
 */
#include "timeline/GroupGlue.h"

#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "res/Strings.h"
#include "sequence/EditGlue.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceUi.h"
#include "timeline/GroupGestures.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QPushButton>

void SelectGroupLines(CPelmoraDlg& dlg, const std::vector<int>& lines, int mark) {
  dlg.m_listRecords->SelectLines(lines, mark);
  dlg.Dispatch([&dlg] { dlg.OnRecordListClick(); }, CPelmoraDlg::CmdSource::Other);
}

// The lines selected stay selected, the mark loaded as a click loads it, so
// that "修改" does not write an old step time back.
bool WriteGroupStepTimes(CPelmoraDlg& dlg, const std::vector<std::pair<int, int>>& stepTimes) {
  // Set inside the lambda and returned right after Dispatch, so the result relies on the lambda
  // having run by then; each early return leaves it false.
  bool written = false;
  dlg.Dispatch(
      [&] {
        if (!SequenceOpenOrTell(&dlg)) return;
        // All pairs are checked before the write, so one bad value refuses the whole group: with
        // (3, 500) and (4, 100), row 3 keeps its time too.
        for (const auto& [line, t] : stepTimes) {
          if (t > 5000 || t < 120) {
            Ui().MessageBox(&dlg, Str::T(Str::kIntervalRange), MsgButtons::Ok, MsgIcon::None);
            return;
          }
          if (line < 0 || line >= dlg.m_sequence->RowCount()) {
            Ui().MessageBox(&dlg, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
            return;
          }
        }
        // Read before the write, because the selection and mark are put back after it.
        const std::vector<int> lines = dlg.m_listRecords->SelectedLines();
        const int mark = dlg.m_listRecords->GetSelectionMark();
        dlg.m_edits->FollowRowChange(dlg.m_edits->History().SetStepTimes(stepTimes));
        if (!lines.empty()) dlg.m_listRecords->SelectLines(lines, mark);
        dlg.OnRecordListClick();
        written = true;
      },
      CPelmoraDlg::CmdSource::Other);
  return written;
}

void DeleteGroupLines(CPelmoraDlg& dlg) { dlg.OnCommand(1037, CPelmoraDlg::CmdSource::Other); }

// Needs dlg.m_timeline already set, so OnTimeline calls it after creating the window.
void AttachGroupTools(CPelmoraDlg& dlg) { dlg.m_timeline->AddToBar(dlg.m_timeline->View()->Groups()->StretchButton()); }
