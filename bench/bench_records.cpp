// Prints how long the record list takes with a 10,000-row sequence: loading it
// (start-up and Load), and one add, modify and delete on it, each committed to
// the file. Targets: load within 300 ms, each edit within 100 ms.
#include "app/PelmoraDlg.h"
#include "bench/BenchSupport.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Pty.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Both files get this many rows, and the end check expects the count again after 20 adds and 20
// deletes.
constexpr int kRows = 10000;
}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed; a value set
  // by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  MakeBenchSequence(dir.filePath("data.mdb"), kRows);
  MakeBenchSequence(dir.filePath("other.mdb"), kRows);

  // Declared before the dialog, so the pseudo-terminal and the scripted answers outlive it.
  CPty pty;
  CScriptedUi ui;
  StartupOptions o;
  o.configDir = o.dataDir = dir.path();
  o.portDevice = pty.SlavePath();
  CPelmoraDlg dlg(o);
  Figures start;
  bool created = false;
  start.Time([&] { created = dlg.Create(); });
  if (!created || dlg.m_listRecords->GetItemCount() != kRows) {
    std::fprintf(stderr, "the window did not start with %d lines\n", kRows);
    return 1;
  }
  std::printf("%d-row sequence on %s\n", kRows, qPrintable(dir.path()));
  Print("whole window start-up", start, 0);

  Figures load, add, modify, del;
  for (int i = 0; i < 5; ++i) {
    // Runs 0, 2 and 4 load other.mdb, 1 and 3 data.mdb, so no load repeats the one before; the
    // edits below then work on other.mdb.
    ui.fileAnswers.push_back({dir.filePath(i % 2 ? "data.mdb" : "other.mdb")});
    load.Time([&] { dlg.OnCommand(1038); });
  }
  Print("load (open, read rows, fill list)", load, 300);

  dlg.Edit(1042)->setText(QStringLiteral("500"));
  for (int i = 0; i < 20; ++i) add.Time([&] { dlg.OnCommand(1036); });
  Print("add (row committed, line appended)", add, 100);
  for (int i = 0; i < 20; ++i) {
    dlg.m_listRecords->SetSelectionMark(kRows / 2 + i);
    modify.Time([&] { dlg.OnCommand(1039); });
  }
  Print("modify (row committed, list refilled)", modify, 100);
  for (int i = 0; i < 20; ++i) {
    dlg.m_listRecords->SetSelectionMark(kRows / 2 + i);
    // The answer is queued first because the command asks for confirmation before it returns.
    ui.boxAnswers.push_back(IDOK);
    del.Time([&] { dlg.OnCommand(1037); });
  }
  Print("delete (row committed, list refilled)", del, 100);

  const int lines = dlg.m_listRecords->GetItemCount();
  // The only boxes shown are the 20 delete confirmations.
  if (lines != kRows || g_recordset.GetRecordCount() != kRows || ui.messages.size() != 20) {
    std::fprintf(stderr, "unexpected end state: %d lines, %d rows, messages: %s\n", lines,
                 g_recordset.GetRecordCount(), qPrintable(ui.Texts().join(" | ")));
    return 1;
  }
  // Closed while the temporary folder still exists; the folder is removed when main returns.
  CloseSequenceDatabase();
  return 0;
}
