// 演出 → 同步…: the window's settings for playing in step (sync/WindowSyncSettings.h)
// and, while it is open, the sync status as it is now (twice a second). OK
// checks the fields (a wrong one is said and gets the focus) and writes the
// "[同步]" section; Chosen() is then what was saved. Every field by
// keyboard: Alt and the underlined letter, Tab in reading order.
#pragma once

#include "sync/WindowSyncSettings.h"

#include <QDialog>

class CWindowSync;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class CSyncDlg : public QDialog {
  Q_OBJECT
 public:
  CSyncDlg(CWindowSync& sync, QString configPath, QWidget* parent = nullptr);
  WindowSyncSettings Chosen() const { return m_chosen; }
  // Checks and saves; false (the fault said) when a field is wrong or the file could not be written.
  bool Save();

  QCheckBox* follow = nullptr;
  QSpinBox* port = nullptr;
  QLineEdit* lead = nullptr;
  QSpinBox* offset = nullptr;
  QLineEdit* ltc = nullptr;
  QLineEdit* ltcOffset = nullptr;
  QLabel* status = nullptr;

 private:
  WindowSyncSettings FromFields() const;
  void ShowStatus();

  CWindowSync& m_sync;
  QString m_configPath;
  WindowSyncSettings m_chosen;
};
