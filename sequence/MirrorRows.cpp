// "镜像行": each selected line of the record list takes its pose mirrored
// through the pairs (linked channels derived), in the file as one command of
// the edit history, so one 撤销 takes every line back. With 复制行 and 粘贴行
// it gives the same phrase on the other side.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "sequence/EditGlue.h"
#include "app/UiSeam.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "res/Strings.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceUi.h"

#include "res/StringsEdit.h"
#include "sequence/RowClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QSlider>
#include <algorithm>

void OnMirrorRows(CPelmoraDlg& dlg) {
  if (!SequenceOpenOrTell(&dlg)) return;
  std::vector<int> lines;
  for (const QModelIndex& i : dlg.m_listRecords->selectionModel()->selectedRows())
    if (i.row() < dlg.m_sequence->RowCount()) lines.push_back(i.row());
  if (lines.empty()) {
    Ui().MessageBox(&dlg, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  std::sort(lines.begin(), lines.end());
  const ChannelPairs& pairs = ChannelPairsOf(dlg);
  std::vector<std::pair<int, Pose>> poses;
  std::vector<std::vector<int>> extras;  // channels 17.. of each, with boards beyond board 1
  for (int n : lines) {
    GoToRow(n);
    Pose pose = ReadRecord().positions;
    std::vector<int> extra = dlg.m_otherBoards->ExtraOfRow(*dlg.m_sequence, n);
    MirrorPose(pose, extra, pairs);
    ApplyLinks(pose, extra, pairs);
    poses.emplace_back(n, pose);
    if (!extra.empty()) extras.push_back(std::move(extra));
  }
  dlg.m_edits->FollowRowChange(dlg.m_edits->History().ModifyPoses(poses, extras));
}

// "粘贴镜像": the copied rows pasted as 粘贴行 pastes them (after the marked
// line, else at the end; one step of 撤销), each pose mirrored.
void OnPasteMirrored(CPelmoraDlg& dlg) {
  if (!SequenceOpenOrTell(&dlg)) return;
  ParsedRows parsed = RowsFromText(QGuiApplication::clipboard()->text());
  if (!parsed.why.isEmpty()) {
    Ui().MessageBox(&dlg, Str::T(Str::kPasteRefused).arg(parsed.why), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  FitExtraChannels(parsed.rows, dlg.m_sequence->ExtraCentres());
  std::vector<MotionRecord> rows = MirroredRows(std::move(parsed.rows), ChannelPairsOf(dlg));
  const int total = MediaTimeMs(dlg.m_sliderMedia->value());
  for (MotionRecord& r : rows) r.totalTime = total;
  const int mark = dlg.m_listRecords->GetSelectionMark();
  const int count = dlg.m_sequence->RowCount();
  dlg.m_edits->FollowRowChange(dlg.m_edits->History().Paste(mark < 0 || mark >= count ? count : mark + 1, rows));
}
