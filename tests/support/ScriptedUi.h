// A seam that answers message boxes and file dialogs from a script and
// records what the program showed. Install it for the length of a test.
#pragma once

#include "app/UiSeam.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

struct ShownMessage {
  QString text;
  MsgButtons buttons;
  MsgIcon icon;
  bool notice = false;  // shown through Notify: nothing waited for it
  QString detail;       // MessageBoxWithChoice: the lines under the text
  QString choice;       // and its second button's caption (empty: OK alone)
};

class CScriptedUi : public CUiSeam {
 public:
  CScriptedUi();   // installs itself
  ~CScriptedUi() override;  // restores the program's seam

  // Answers, in order; when none is queued a box is answered IDOK and a file
  // dialog is cancelled.
  std::deque<int> boxAnswers;
  std::deque<QStringList> fileAnswers;
  // Called with a modal dialog instead of running it; returns its result.
  // Without one, a dialog is answered IDCANCEL at once.
  std::function<int(QDialog&)> onModal;
  // Called with each message box's text while the box is "open", before it is
  // answered (e.g. to run a nested event loop, as a real box does).
  std::function<void(const QString&)> onMessageBox;

  QList<ShownMessage> messages;
  QList<FileDialogRequest> fileDialogs;
  QStringList Texts() const;

  int MessageBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon) override;
  // Recorded as a box of OK (text, detail and choice apart), answered from boxAnswers.
  int MessageBoxWithChoice(QWidget* parent, const QString& text, const QString& detail, const QString& choice,
                           MsgIcon icon) override;
  QStringList FileDialog(QWidget* parent, const FileDialogRequest& request) override;
  int RunModal(QDialog& dialog) override;
  void Notify(QWidget* parent, const QString& text, MsgIcon icon) override;
};
