// Prints how long the editing commands take on a 10,000-row sequence through
// the main window (the command committed to the file, the list following it):
// insert at the top and in the middle, move, paste of 1,000 rows, the undo of
// each, and the marks of moves the board cannot make worked out for every
// row; first the file's part alone. Target: each within 100 ms.
#include "app/PelmoraDlg.h"
#include "bench/BenchSupport.h"
#include "res/Templates.h"
#include "sequence/EditHistory.h"
#include "sequence/MoveMarks.h"
#include "sequence/RecordList.h"
#include "sequence/RowClipboard.h"
#include "sequence/SequenceDb.h"
#include "support/Pty.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int kRows = 10000;
constexpr int kPasteRows = 1000;

// Runs `command` n times (each timed), then undoes each of them (each timed).
void CommandAndUndo(CPelmoraDlg& dlg, int n, const std::function<void()>& prepare, int command,
                    Figures& done, Figures& undone) {
  for (int i = 0; i < n; ++i) {
    prepare();
    done.Time([&] { dlg.OnCommand(command); });
  }
  for (int i = 0; i < n; ++i) undone.Time([&] { dlg.OnCommand(ID_EDIT_UNDO); });
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  MakeBenchSequence(dir.filePath("data.mdb"), kRows);

  {  // The file alone: the edit history on the row set, no window.
    OpenSequenceDatabase(dir.filePath("data.mdb"));
    CEditHistory history(g_recordset);
    std::vector<MotionRecord> rows;
    for (int i = 0; i < kPasteRows; ++i) rows.push_back(BenchRow(i * 3));
    Figures insert, insertUndo, paste, pasteUndo;
    for (int i = 0; i < 10; ++i) {
      insert.Time([&] { history.Insert(kRows / 2, BenchRow(i)); });
      insertUndo.Time([&] { history.Undo(); });
      paste.Time([&] { history.Paste(1, rows); });
      pasteUndo.Time([&] { history.Undo(); });
    }
    Print("file alone: insert in the middle", insert, 0);
    Print("file alone: undo of it", insertUndo, 0);
    Print("file alone: paste of 1,000 rows after the first", paste, 0);
    Print("file alone: undo of it", pasteUndo, 0);
    CloseSequenceDatabase();
  }

  CPty pty;
  CScriptedUi ui;
  StartupOptions o;
  o.configDir = o.dataDir = dir.path();
  o.portDevice = pty.SlavePath();
  CPelmoraDlg dlg(o);
  if (!dlg.Create() || dlg.m_listRecords->GetItemCount() != kRows) {
    std::fprintf(stderr, "the window did not start with %d lines\n", kRows);
    return 1;
  }
  dlg.show();  // the list lays out and paints as the operator would see it
  QApplication::processEvents();
  std::printf("%d-row sequence on %s\n", kRows, qPrintable(dir.path()));
  CRecordList* list = dlg.m_listRecords;
  dlg.Edit(1042)->setText(QStringLiteral("500"));

  Figures insert, insertUndo;
  CommandAndUndo(dlg, 20, [&] { list->SetSelectionMark(0); }, ID_EDIT_INSERT_ROW, insert, insertUndo);
  Print("insert at the top", insert, 100);
  Print("undo of insert at the top", insertUndo, 100);

  // The worst place: rowids without room in the middle, so that half of the
  // rows are renumbered (each insert is undone before the next, which then
  // finds no room again).
  Figures middle, middleUndo;
  for (int i = 0; i < 10; ++i) {
    list->SetSelectionMark(kRows / 2);
    middle.Time([&] { dlg.OnCommand(ID_EDIT_INSERT_ROW); });
    middleUndo.Time([&] { dlg.OnCommand(ID_EDIT_UNDO); });
  }
  Print("insert in the middle (5,000 rows renumbered)", middle, 100);
  Print("undo of it", middleUndo, 100);

  Figures moveTop, moveTopUndo, moveMiddle, moveMiddleUndo;
  CommandAndUndo(dlg, 20, [&] { list->SetSelectionMark(0); }, ID_EDIT_MOVE_DOWN, moveTop, moveTopUndo);
  CommandAndUndo(dlg, 20, [&] { list->SetSelectionMark(kRows / 2); }, ID_EDIT_MOVE_UP, moveMiddle,
                 moveMiddleUndo);
  Print("move down of the first line", moveTop, 100);
  Print("undo of the move", moveTopUndo, 100);
  Print("move up of a middle line", moveMiddle, 100);
  Print("undo of the move", moveMiddleUndo, 100);

  std::vector<MotionRecord> clip;
  for (int i = 0; i < kPasteRows; ++i) clip.push_back(BenchRow(i * 3));
  QApplication::clipboard()->setText(RowsToText(clip));
  Figures paste, pasteUndo;
  CommandAndUndo(dlg, 10, [&] { list->SetSelectionMark(0); }, ID_EDIT_PASTE_ROWS, paste, pasteUndo);
  Print("paste of 1,000 rows after the first line", paste, 100);
  Print("undo of the paste", pasteUndo, 100);

  // Marks: the core for every row, and the list answering every channel cell
  // (what a view asking for every mark would cost; the list asks only for the
  // lines it shows).
  std::vector<Pose> poses;
  std::vector<int> times;
  for (g_recordset.MoveFirst(); !g_recordset.IsEOF(); g_recordset.MoveNext()) {
    const MotionRecord r = ReadRecord();
    poses.push_back(r.positions);
    times.push_back(r.stepTime);
  }
  Figures marks, cells;
  int tooFast = 0;
  for (int run = 0; run < 10; ++run)
    marks.Time([&] {
      tooFast = 0;
      for (size_t i = 0; i < poses.size(); ++i)
        tooFast += MarksOf(i ? &poses[i - 1] : nullptr, times[i], poses[i]).tooFast != 0;
    });
  Print("marks of all rows", marks, 100);
  QAbstractItemModel* model = list->model();
  int marked = 0;
  for (int run = 0; run < 3; ++run)
    cells.Time([&] {
      marked = 0;
      for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 2; c < 18; ++c) marked += model->index(r, c).data(CRecordListModel::kTooFastRole).toBool();
    });
  Print("the list's mark of every channel cell", cells, 0);
  std::printf("%d of %d rows hold a move the board cannot make (%d cells)\n", tooFast, kRows, marked);

  const int lines = list->GetItemCount();
  if (lines != kRows || g_recordset.GetRecordCount() != kRows || !ui.messages.isEmpty()) {
    std::fprintf(stderr, "unexpected end state: %d lines, %d rows, messages: %s\n", lines,
                 g_recordset.GetRecordCount(), qPrintable(ui.Texts().join(" | ")));
    return 1;
  }
  CloseSequenceDatabase();
  return 0;
}
