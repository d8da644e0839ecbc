// "生成文件": the whole sequence as the board's data files in the current folder.
#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "res/Strings.h"
#include "res/StringsEase.h"
#include "res/Templates.h"
#include "safety/SafetySettings.h"
#include "safety/SafetyUi.h"
#include "sequence/BoardData.h"
#include "sequence/EasedExport.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceUi.h"

#include <QDir>

void CPelmoraDlg::OnGenerateFile() {
  if (!SequenceOpenOrTell(this)) return;
  if (Ui().MessageBox(this, Str::T(Str::kExportWarning), MsgButtons::OkCancel, MsgIcon::Warning) != IDOK)
    return;
  // Every row is read first (an engine error ends the export before any file
  // is touched, naming the sequence file); the files then replace the old
  // ones only when complete.
  CBoardDataEncoder encoder;
  encoder.SetLimits(SafetyOf(*this).speedLimit);
  std::vector<EasedRow> rows;  // an eased row becomes its sub-moves (sequence/EasedExport.h)
  try {
    CSequenceRecordset& rowset = m_sequence->Rows();
    const std::vector<Ease> eases = m_sequence->Eases();
    for (rowset.MoveFirst(); !rowset.IsEOF(); rowset.MoveNext()) {
      const MotionRecord r = ReadRecord();
      m_nRecordTime = r.stepTime;
      rows.push_back({r.stepTime, r.positions, eases[size_t(rowset.CurrentIndex())]});
    }
  } catch (const CEngineError& e) {
    Ui().MessageBox(this, Str::T(Str::kExportFailed).arg(m_strDbPath, e.description), MsgButtons::Ok,
                    MsgIcon::Stop);
    return;
  }
  const int records = AddEasedRows(encoder, rows);
  encoder.Finish();
  const BoardDataWriteResult result = WriteBoardDataFiles(QDir::currentPath(), encoder);
  if (!result.Ok()) {
    Ui().MessageBox(this, Str::T(Str::kExportFailed).arg(result.file, result.why), MsgButtons::Ok,
                    MsgIcon::Stop);
    return;
  }
  const QString done = AnyEased(rows) ? Str::T(Str::kExportDoneRecords).arg(records).arg(rows.size())
                                      : Str::T(Str::kExportDone);
  Ui().MessageBox(this, done, MsgButtons::Ok, MsgIcon::None);
}
