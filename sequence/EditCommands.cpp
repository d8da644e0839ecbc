// Editing the sequence like a document: "插入", "复制行", "粘贴行", "上移",
// "下移", "撤销", "重做" in menu "操作", in the record list's context menu and
// on the keyboard. The rows change through the edit history (one transaction
// a command); the record list then follows the change line for line and the
// changed line is selected.
#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "app/WindowBoards.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "res/Strings.h"
#include "res/StringsEdit.h"
#include "res/Templates.h"
#include "sequence/EditGlue.h"
#include "sequence/BeatStepGlue.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/RowClipboard.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceUi.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QSlider>

CEditGlue::CEditGlue(CPelmoraDlg& dlg, CSequenceDocument& sequence) : m_dlg(dlg), m_sequence(sequence) {}

CEditHistory& CEditGlue::History() { return m_sequence.History(); }

void CEditGlue::SetUp() {
  // Desktop keys; none of them is one the window already uses (Delete in the
  // list, Enter and Escape in the window). In an edit the edit's own copy,
  // paste and undo come first.
  const std::pair<int, QList<QKeySequence>> keys[] = {
      {ID_EDIT_INSERT_ROW, {QKeySequence(Qt::Key_Insert)}},
      {ID_EDIT_COPY_ROW, {QKeySequence(QKeySequence::Copy)}},
      {ID_EDIT_PASTE_ROWS, {QKeySequence(QKeySequence::Paste)}},
      {ID_EDIT_MOVE_UP, {QKeySequence(Qt::ALT | Qt::Key_Up)}},
      {ID_EDIT_MOVE_DOWN, {QKeySequence(Qt::ALT | Qt::Key_Down)}},
      {ID_EDIT_UNDO, {QKeySequence(QKeySequence::Undo)}},
      {ID_EDIT_REDO, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
  };
  for (const auto& [id, sequences] : keys)
    if (QAction* a = m_dlg.MenuAction(id)) a->setShortcuts(sequences);

  // The list's context menu: the same actions, so the same keys and states.
  m_dlg.m_listRecords->setContextMenuPolicy(Qt::ActionsContextMenu);
  const int menu[] = {ID_EDIT_INSERT_ROW, ID_EDIT_COPY_ROW, ID_EDIT_PASTE_ROWS, 0, ID_EDIT_MOVE_UP,
                      ID_EDIT_MOVE_DOWN,  0,                1037,               0, ID_EDIT_UNDO,
                      ID_EDIT_REDO};
  for (int id : menu) {
    if (id == 0) {
      auto* separator = new QAction(m_dlg.m_listRecords);
      separator->setSeparator(true);
      m_dlg.m_listRecords->addAction(separator);
    } else if (QAction* a = m_dlg.MenuAction(id)) {
      m_dlg.m_listRecords->addAction(a);
    }
  }
  UpdateActions();
}

void CEditGlue::UpdateActions() {
  if (QAction* a = m_dlg.MenuAction(ID_EDIT_UNDO)) a->setEnabled(History().CanUndo());
  if (QAction* a = m_dlg.MenuAction(ID_EDIT_REDO)) a->setEnabled(History().CanRedo());
}

void CEditGlue::StartHistory() {
  History().Clear();
  UpdateActions();
}

void CEditGlue::FollowRowChange(const RowChange& change) {
  switch (change.kind) {
    case RowChange::Kind::None: break;
    case RowChange::Kind::Inserted: {
      std::vector<RecordLine> lines;
      lines.reserve(size_t(change.count));
      for (int n = change.index; n < change.index + change.count; ++n) lines.push_back(LineOfRow(n));
      m_dlg.m_listRecords->InsertLines(change.index, lines);
      break;
    }
    case RowChange::Kind::Removed: m_dlg.m_listRecords->RemoveLines(change.index, change.count); break;
    case RowChange::Kind::Moved:  // neighbours: both lines show their rows again
      m_dlg.m_listRecords->SetLine(change.index, LineOfRow(change.index));
      m_dlg.m_listRecords->SetLine(change.to, LineOfRow(change.to));
      break;
    case RowChange::Kind::Rewritten:
      for (int n = change.index; n < change.index + change.count; ++n) m_dlg.m_listRecords->SetLine(n, LineOfRow(n));
      break;
    case RowChange::Kind::Replaced: {
      m_dlg.m_listRecords->RemoveLines(change.index, change.count);
      std::vector<RecordLine> lines;
      for (int n = change.index; n < change.index + change.added; ++n) lines.push_back(LineOfRow(n));
      m_dlg.m_listRecords->InsertLines(change.index, lines);
      break;
    }
    case RowChange::Kind::Many:  // rows changed in several places: the lines are read anew
      m_dlg.m_listRecords->DeleteAllItems();
      m_dlg.FillRecordList();
      break;
  }
  if (change.kind != RowChange::Kind::None) {
    // A list that had fallen out of step with the rows is rebuilt from them.
    if (m_dlg.m_listRecords->GetItemCount() != m_sequence.RowCount()) {
      m_dlg.m_listRecords->DeleteAllItems();
      m_dlg.FillRecordList();
    }
    m_dlg.m_listRecords->SetSelectionMark(change.select);
  }
  UpdateActions();
}

// The window's pose and interval as a new row before the marked line; at the
// end when no line is marked.
void CPelmoraDlg::OnInsertRecord() {
  if (!SequenceOpenOrTell(this) || !CheckInterval()) return;
  const MotionRecord r = WindowPoseRow(*this);
  const int mark = m_listRecords->GetSelectionMark();
  const int count = m_sequence->RowCount();
  m_edits->FollowRowChange(m_edits->History().Insert(mark < 0 || mark >= count ? count : mark, r));
  if (CBeatStepGlue* beats = BeatStepsOf(*this)) beats->Took();
}

// Every selected line, in order (the marked one alone when it is the only one).
void CPelmoraDlg::OnCopyRecord() {
  if (!SequenceOpenOrTell(this)) return;
  const int mark = m_listRecords->GetSelectionMark();
  const int count = m_sequence->RowCount();
  if (mark == -1 || mark >= count) {
    Ui().MessageBox(this, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  std::vector<MotionRecord> rows;
  const std::vector<std::vector<int>> extra = m_otherBoards->ExtraRows(*m_sequence);  // channels 17..
  for (int n : m_listRecords->SelectedLines())
    if (n < count) {
      GoToRow(n);
      rows.push_back(ReadRecord());
      if (size_t(n) < extra.size()) rows.back().extra = extra[size_t(n)];
    }
  QGuiApplication::clipboard()->setText(RowsToText(rows));
}

// The clipboard's rows after the marked line (at the end when none is
// marked), all or none; each stores the media time as add does.
void CPelmoraDlg::OnPasteRecords() {
  if (!SequenceOpenOrTell(this)) return;
  ParsedRows parsed = RowsFromText(QGuiApplication::clipboard()->text());
  if (!parsed.why.isEmpty()) {
    Ui().MessageBox(this, Str::T(Str::kPasteRefused).arg(parsed.why), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  const int total = MediaTimeMs(m_sliderMedia->value());
  const ChannelPairs& pairs = ChannelPairsOf(*this);
  FitExtraChannels(parsed.rows, m_sequence->ExtraCentres());
  for (MotionRecord& r : parsed.rows) {
    r.totalTime = total;
    ApplyLinks(r.positions, r.extra, pairs);  // linked channels hold their derived values
  }
  const int mark = m_listRecords->GetSelectionMark();
  const int count = m_sequence->RowCount();
  m_edits->FollowRowChange(m_edits->History().Paste(mark < 0 || mark >= count ? count : mark + 1, parsed.rows));
}

// The selected lines one place up or down, the mark among them; when one of
// them is at the top (bottom) already, nothing changes. Several lines stay
// selected at their new places.
void CPelmoraDlg::OnMoveRecord(int by) {
  if (!SequenceOpenOrTell(this)) return;
  const int mark = m_listRecords->GetSelectionMark();
  const int count = m_sequence->RowCount();
  if (mark == -1 || mark >= count) {
    Ui().MessageBox(this, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  std::vector<int> lines = m_listRecords->SelectedLines();
  if (lines.size() <= 1) {
    const int to = mark + by;
    if (to < 0 || to >= count) return;
    m_edits->FollowRowChange(m_edits->History().Move(mark, to));
    return;
  }
  const RowChange change = m_edits->History().MoveRows(lines, by);
  if (change.kind == RowChange::Kind::None) return;
  m_edits->FollowRowChange(change);
  for (int& n : lines) n += by;
  m_listRecords->SelectLines(lines, mark + by);
}

void CPelmoraDlg::OnUndoEdit() {
  if (IsSequenceOpen()) m_edits->FollowRowChange(m_edits->History().Undo());
}

void CPelmoraDlg::OnRedoEdit() {
  if (IsSequenceOpen()) m_edits->FollowRowChange(m_edits->History().Redo());
}

bool CEditGlue::ChangeRecordStepTime(int line, int stepTime) {
  if (!SequenceOpenOrTell(&m_dlg)) return false;
  if (stepTime > 5000 || stepTime < 120) {
    Ui().MessageBox(&m_dlg, Str::T(Str::kIntervalRange), MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  if (line < 0 || line >= m_sequence.RowCount()) {
    Ui().MessageBox(&m_dlg, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  FollowRowChange(History().SetStepTime(line, stepTime));
  return true;
}
