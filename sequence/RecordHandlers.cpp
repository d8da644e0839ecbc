// The record list and the commands that edit the sequence through it. List
// line n always shows row index n of the open row set.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "sequence/EditGlue.h"
#include "sequence/BeatStepGlue.h"
#include "app/UiSeam.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "lang/Language.h"
#include "legacy/JetUi.h"
#include "legacy/SequenceOpen.h"
#include "res/Strings.h"
#include "res/StringsEditor.h"
#include "res/StringsLang.h"
#include "res/Templates.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceUi.h"

#include <QFileInfo>
#include <algorithm>

void CPelmoraDlg::CreateRecordColumns() {
  QStringList titles{Str::T(Str::kColumnNumber), Str::T(Str::kColumnTime)};
  QList<int> widths{40, 50};
  const CIniSnapshot ini = m_iniFile.Read();  // the 16 names from one load of config.ini
  for (int k = 1; k <= 16; ++k) {
    const QString name = ini.GetString(Str::Name(Str::kChannelSection).arg(k), Str::Name(Str::kKeyName), QString());
    m_strColumnNames[size_t(k - 1)] = name;
    titles << ShownChannelName(k, name);
    widths << 50;
  }
  m_listRecords->InsertColumns(titles, widths);
  // Track-select only when config.ini asks for it ("[界面]" "悬停选择=1").
  m_listRecords->SetTrackSelect(
      ini.GetInt(Str::Name(Str::kLanguageSection), Str::Name(Str::kTrackSelectKey), 0) == 1);
}

// Appends one line per row, from the first row; the row set ends at its end.
void CPelmoraDlg::FillRecordList() {
  if (!IsSequenceOpen()) return;
  std::vector<RecordLine> lines;
  CSequenceRecordset& rows = m_sequence->Rows();
  lines.reserve(size_t(rows.GetRecordCount()));
  for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
    const MotionRecord r = ReadRecord();
    lines.push_back(LineOf(r.stepTime, r.positions));
  }
  m_listRecords->AppendLines(lines);
}

bool CPelmoraDlg::CheckInterval() {
  if (CBeatStepGlue* beats = BeatStepsOf(*this); beats && !beats->BeforeUse()) return false;
  UpdateData(true);  // a refused entry has shown its own message; the values held are checked
  if (m_nInterval > 5000 || m_nInterval < 120) {
    Ui().MessageBox(this, Str::T(Str::kIntervalRange), MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  return true;
}

// Appends the sliders' pose with the interval as a new row; its list line
// appears once the row is in the file. The history can take it back.
void CPelmoraDlg::OnAddRecord() {
  if (!SequenceOpenOrTell(this) || !CheckInterval()) return;
  const MotionRecord r = WindowPoseRow(*this);
  m_edits->History().Add(r);
  m_listRecords->AppendLine(LineOf(m_nInterval, r.positions));
  m_edits->UpdateActions();
  if (CBeatStepGlue* beats = BeatStepsOf(*this)) beats->Took();
}

// Overwrites the marked row's step time and pose ("总时间" stays), then
// rebuilds the list, unmarked. The history can take it back.
void CPelmoraDlg::OnModifyRecord() {
  if (!SequenceOpenOrTell(this) || !CheckInterval()) return;
  UpdateData(true);
  Pose pose = m_otherBoards->Board1Pose(m_nPosCh);  // the sliders may show another board
  std::vector<int> extra = m_otherBoards->ExtraNow(m_nPosCh);
  ApplyLinks(pose, extra, ChannelPairsOf(*this));
  const int mark = m_listRecords->GetSelectionMark();
  if (mark == -1 || mark >= m_sequence->RowCount()) {
    Ui().MessageBox(this, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  m_edits->History().Modify(mark, m_nInterval, pose, extra);
  m_listRecords->DeleteAllItems();
  FillRecordList();
  m_edits->UpdateActions();
  if (CBeatStepGlue* beats = BeatStepsOf(*this)) beats->Took();
}

void CPelmoraDlg::OnDeleteRecord() {
  if (!SequenceOpenOrTell(this)) return;
  const int mark = m_listRecords->GetSelectionMark();
  if (mark == -1 || mark >= m_sequence->RowCount()) {
    Ui().MessageBox(this, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  // Every selected line (the mark among them), after one question.
  const std::vector<int> lines = m_listRecords->SelectedLines();
  const bool many = lines.size() > 1;
  const QString ask = many ? Str::T(Str::kConfirmDeleteLines).arg(lines.size()) : Str::T(Str::kConfirmDelete);
  if (Ui().MessageBox(this, ask, MsgButtons::OkCancel, MsgIcon::Warning) != IDOK) return;
  if (many)
    m_edits->History().DeleteRows(lines);
  else
    m_edits->History().Delete(mark);
  m_listRecords->DeleteAllItems();
  FillRecordList();
  m_edits->UpdateActions();
}

void CPelmoraDlg::OnRecordListKeyDown(int key) {
  if (key == Qt::Key_Delete) OnDeleteRecord();
}

// Loads the marked line's pose and step time into the sliders, the value
// edits and the interval controls. Nothing is sent by itself.
void CPelmoraDlg::OnRecordListClick() {
  const int mark = m_listRecords->GetSelectionMark();
  if (mark != -1 && IsSequenceOpen()) {
    GoToRow(mark);
    if (!m_sequence->Rows().IsEOF()) {
      const MotionRecord r = ReadRecord();
      m_nRecordTime = r.stepTime;
      m_nPosCh = r.positions;
      if (m_otherBoards->Any())  // boards 2..8 take the row's too; the sliders show the board chosen
        m_nPosCh = m_otherBoards->TakeRow(r.positions, m_otherBoards->ExtraOfRow(*m_sequence, mark));
      m_nValueCh = m_nPosCh;
      // A step time beyond what the interval takes (a file from another
      // tool) shows as the nearest it takes, never as a value it refuses.
      m_nInterval = std::clamp(m_nRecordTime, 0, kMaxStepTimeMs);
      m_nIntervalPos = m_nInterval / 20;
    }
  }
  UpdateData(false);
  if (CBeatStepGlue* beats = BeatStepsOf(*this)) beats->Show();  // with beats, the field shows theirs
}

// The start-up database step: "data.mdb" in `dir`, created empty when absent
// and converted first when it is a legacy Jet file.
void CPelmoraDlg::OpenDefaultDatabase(const QString& dir) {
  m_strDbPath = dir + QStringLiteral("/data.mdb");
  JetConversion converted;
  if (!QFileInfo::exists(m_strDbPath)) {
    CreateSequenceDatabase(m_strDbPath);
  } else {
    converted = OpenSequenceFileShowingProgress(this, m_strDbPath);
    FillRecordList();
  }
  SetTitleFromDbPath();
  TellJetConversion(this, converted);
  TellExtraFindings(this, *m_sequence);
}
