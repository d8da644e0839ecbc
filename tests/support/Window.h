// A main window on a pseudo-terminal in a fresh folder, with scripted message
// boxes and dialogs. Construct, adjust `options` if needed, then Start().
#pragma once

#include "app/PelmoraDlg.h"
#include "link/BoardWriter.h"
#include "sequence/EditGlue.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/SequenceDb.h"
#include "support/Pty.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

struct CTestWindow {
  QTemporaryDir dir;
  CPty pty;
  CScriptedUi ui;
  StartupOptions options;
  std::unique_ptr<CPelmoraDlg> dlg;

  QString startDir = QDir::currentPath();  // file dialogs move the current folder

  CTestWindow() {
    options.configDir = options.dataDir = dir.path();
    options.portDevice = pty.SlavePath();
  }
  // The sequence database is process-wide: the window's file goes with it.
  ~CTestWindow() {
    dlg.reset();
    CloseSequenceDatabase();
    QDir::setCurrent(startDir);
  }
  // Builds the window and runs its start-up; returns whether it is still open.
  bool Start() {
    dlg = std::make_unique<CPelmoraDlg>(options);
    return dlg->Create();
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
};
