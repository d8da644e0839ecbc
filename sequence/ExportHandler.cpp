// "生成文件": the whole sequence as the board's data files in the current
// folder; with boards 2..8 in config.ini, each of them its own files beside
// board 1's (sequence/BoardExport.h), the message naming them all and the
// folder, and offering to open them on the virtual boards that run on the
// window's ports.
#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "app/WindowBoards.h"
#include "config/BoardConfig.h"
#include "res/Strings.h"
#include "res/StringsBoards.h"
#include "res/StringsCheck.h"
#include "res/StringsEase.h"
#include "res/Templates.h"
#include "safety/BoardSafety.h"
#include "safety/SafetySettings.h"
#include "safety/SafetyUi.h"
#include "sequence/BoardData.h"
#include "sequence/BoardExport.h"
#include "sequence/EasedExport.h"
#include "sequence/ExportCheck.h"
#include "link/MSComm.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceUi.h"

#include <QDir>
#include <algorithm>

void CPelmoraDlg::OnGenerateFile() {
  if (!SequenceOpenOrTell(this)) return;
  if (Ui().MessageBox(this, Str::T(Str::kExportWarning), MsgButtons::OkCancel, MsgIcon::Warning) != IDOK)
    return;
  // Every row is read first (an engine error ends the export before any file
  // is touched, naming the sequence file); the files then replace the old
  // ones only when complete.
  const BoardSettings& boards = m_otherBoards->Settings();
  const std::vector<int> centres = boards.ExtraCentres();
  std::vector<MotionRecord> records;
  std::vector<Ease> eases;
  try {
    CSequenceRecordset& rowset = m_sequence->Rows();
    eases = m_sequence->Eases();
    for (rowset.MoveFirst(); !rowset.IsEOF(); rowset.MoveNext()) {
      records.push_back(ReadRecord());
      m_nRecordTime = records.back().stepTime;
    }
    if (!centres.empty()) {
      std::vector<std::vector<int>> extra = rowset.ExtraPositions(centres);
      for (size_t i = 0; i < records.size() && i < extra.size(); ++i) records[i].extra = std::move(extra[i]);
    }
  } catch (const CEngineError& e) {
    Ui().MessageBox(this, Str::T(Str::kExportFailed).arg(m_strDbPath, e.description), MsgButtons::Ok,
                    MsgIcon::Stop);
    return;
  }
  std::vector<int> others;
  for (const BoardConfig& b : boards.boards) others.push_back(b.number);
  std::map<int, SpeedLimit::Limits> otherLimits;
  for (const BoardSafety& b : BoardsSafetyOf(*this)) otherLimits[b.board] = b.settings.speedLimit;
  const std::vector<BoardExport> encoded =
      EncodeBoards(records, eases, others, SafetyOf(*this).speedLimit, otherLimits);
  std::vector<BoardDataFiles> files;
  for (const BoardExport& e : encoded) files.push_back({e.board, &e.encoder});
  QStringList written;
  const BoardDataWriteResult result = WriteBoardDataFiles(QDir::currentPath(), files, &written);
  if (!result.Ok()) {
    Ui().MessageBox(this, Str::T(Str::kExportFailed).arg(result.file, result.why), MsgButtons::Ok,
                    MsgIcon::Stop);
    return;
  }
  const bool eased = std::any_of(eases.begin(), eases.end(), [](Ease e) { return e != Ease::Linear; });
  QString done = eased ? Str::T(Str::kExportDoneRecords).arg(encoded.front().records).arg(records.size())
                       : Str::T(Str::kExportDone);
  if (!others.empty()) done += u'\n' + Str::T(Str::kExportBoardFiles).arg(written.join(QStringLiteral(", ")));
  // The folder under it, and the check on the virtual boards that run on our ports.
  const QString folder = QDir::currentPath();
  std::vector<std::pair<int, QString>> ports{{1, m_comm->DeviceName()}};
  for (const BoardConfig& b : boards.boards) ports.push_back({b.number, b.port});
  const std::vector<BoardToCheck> virtualBoards = VirtualBoardsToCheck(ports, folder);
  const QString choice = virtualBoards.empty() ? QString() : Str::T(Str::kExportCheckOnBoard);
  const QString where = Str::T(Str::kExportFolder).arg(QDir::toNativeSeparators(folder));
  if (Ui().MessageBoxWithChoice(this, done, where, choice, MsgIcon::None) != CUiSeam::kIdChoice) return;
  const QStringList failed = OpenOnBoards(virtualBoards, Str::T(Str::kExportCheckFailed));
  if (!failed.isEmpty()) Ui().MessageBox(this, failed.join(u'\n'), MsgButtons::Ok, MsgIcon::Warning);
}
