// The record list and the commands that edit the sequence through it. List
// line n always shows row index n of the open row set.
#include "app/PelmoraDlg.h"
#include "sequence/EditGlue.h"
#include "app/UiSeam.h"
#include "lang/Language.h"
#include "legacy/JetUi.h"
#include "legacy/SequenceOpen.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceUi.h"

#include <QFileInfo>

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
}

// Appends one line per row, from the first row; the row set ends at its end.
void CPelmoraDlg::FillRecordList() {
  if (!IsSequenceOpen()) return;
  std::vector<RecordLine> lines;
  lines.reserve(size_t(g_recordset.GetRecordCount()));
  for (g_recordset.MoveFirst(); !g_recordset.IsEOF(); g_recordset.MoveNext()) {
    const MotionRecord r = ReadRecord();
    lines.push_back(LineOf(r.stepTime, r.positions));
  }
  m_listRecords->AppendLines(lines);
}

bool CPelmoraDlg::CheckInterval() {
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
  UpdateData(true);
  MotionRecord r;
  r.stepTime = m_nInterval;
  r.totalTime = MediaTimeMs(m_nMediaPos);
  r.positions = m_nPosCh;
  m_edits->History().Add(r);
  m_listRecords->AppendLine(LineOf(m_nInterval, r.positions));
  m_edits->UpdateActions();
}

// Overwrites the marked row's step time and pose ("总时间" stays), then
// rebuilds the list, unmarked. The history can take it back.
void CPelmoraDlg::OnModifyRecord() {
  if (!SequenceOpenOrTell(this) || !CheckInterval()) return;
  UpdateData(true);
  const Pose pose = m_nPosCh;
  const int mark = m_listRecords->GetSelectionMark();
  if (mark == -1 || mark >= g_recordset.GetRecordCount()) {
    Ui().MessageBox(this, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  m_edits->History().Modify(mark, m_nInterval, pose);
  m_listRecords->DeleteAllItems();
  FillRecordList();
  m_edits->UpdateActions();
}

void CPelmoraDlg::OnDeleteRecord() {
  if (!SequenceOpenOrTell(this)) return;
  const int mark = m_listRecords->GetSelectionMark();
  if (mark == -1 || mark >= g_recordset.GetRecordCount()) {
    Ui().MessageBox(this, Str::T(Str::kSelectRecord), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  if (Ui().MessageBox(this, Str::T(Str::kConfirmDelete), MsgButtons::OkCancel, MsgIcon::Warning) != IDOK)
    return;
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
    if (!g_recordset.IsEOF()) {
      const MotionRecord r = ReadRecord();
      m_nRecordTime = r.stepTime;
      m_nPosCh = r.positions;
      m_nValueCh = r.positions;
      m_nInterval = m_nRecordTime;
      m_nIntervalPos = m_nRecordTime / 20;
    }
  }
  UpdateData(false);
}

// The start-up database step: "data.mdb" in `dir`, created empty when absent
// and converted first when it is a legacy Jet file.
void CPelmoraDlg::OpenDefaultDatabase(const QString& dir) {
  m_strDbPath = dir + QStringLiteral("/data.mdb");
  JetConversion converted;
  if (!QFileInfo::exists(m_strDbPath)) {
    CreateSequenceDatabase(m_strDbPath);
  } else {
    converted = OpenSequenceFile(m_strDbPath);
    FillRecordList();
  }
  SetTitleFromDbPath();
  TellJetConversion(this, converted);
}
