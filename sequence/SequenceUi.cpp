/*
 * Turns rows and window state into what the sequence handlers pass around: record lines, new rows,
 * chosen paths and messages to the operator. Stored rows are read through the shared row set,
 * whose cursor moves with them, while a new row is only built here and returned, not stored.
 */
#include "sequence/SequenceUi.h"
#include "app/FileFolders.h"

#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "app/UiSeam.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "res/Strings.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceSql.h"

#include <QDir>
#include <QFileInfo>

RecordLine LineOf(int stepTime, const Pose& pose) {
  RecordLine line;
  line[0] = stepTime;
  // Slot 0 holds the step time, so positions shift by one: pose[0], channel 1, lands in line[1].
  for (int k = 0; k < 16; ++k) line[size_t(k + 1)] = pose[size_t(k)];
  return line;
}

RecordLine LineOfRow(int n) {
  GoToRow(n);
  const MotionRecord r = ReadRecord();
  return LineOf(r.stepTime, r.positions);
}

int MediaTimeMs(int mediaPos) {
  // Widened before multiplying, so a large position cannot overflow int; the range check then runs
  // before narrowing. Position 150 gives 3000 ms.
  const qint64 ms = qint64(mediaPos) * 20;
  SqliteDb::CheckFits(kColTotalTime, ms);
  return int(ms);
}

MotionRecord WindowPoseRow(CPelmoraDlg& dlg) {
  dlg.UpdateData(true);
  MotionRecord r;
  r.stepTime = dlg.m_nInterval;
  r.totalTime = MediaTimeMs(dlg.m_nMediaPos);
  r.positions = dlg.m_otherBoards->Board1Pose(dlg.m_nPosCh);  // the sliders may show another board
  r.extra = dlg.m_otherBoards->ExtraNow(dlg.m_nPosCh);  // boards 2..8: the window's own positions of their channels
  // Runs last because it works on both the board 1 positions and the extra channels filled in
  // above.
  ApplyLinks(r.positions, r.extra, ChannelPairsOf(dlg));
  return r;
}

bool SequenceOpenOrTell(QWidget* parent) {
  if (IsSequenceOpen()) return true;
  Ui().MessageBox(parent, Str::T(Str::kNoDatabase), MsgButtons::Ok, MsgIcon::None);
  return false;
}

QString ChooseSequenceFile(QWidget* parent, bool save, const QString& current) {
  FileDialogRequest request;
  request.save = save;
  request.defaultExt = QStringLiteral("mdb");
  request.initialPath = current;
  request.filter = Str::T(Str::kMdbFilter);
  request.confirmOverwrite = save;
  const QStringList chosen = FileDialogOfKind(parent, request, DialogFolder::kSequence, false);
  // A cancelled dialog leaves here, before the process's current folder is changed.
  if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
  const QFileInfo file(ApplyDefaultExtension(chosen.first(), request.defaultExt));
  QDir::setCurrent(file.absolutePath());
  return file.absoluteFilePath();
}

void TellExtraFindings(QWidget* parent, const CSequenceDocument& doc) {
  const QString said = doc.ExtraFindingsText();
  if (!said.isEmpty()) Ui().MessageBox(parent, said, MsgButtons::Ok, MsgIcon::Warning);
}
