/*
 * Plays the operator's part in a test: message boxes and file dialogs are recorded, then answered
 * from the front of a queue. Both kinds of message box draw on boxAnswers, so answers must be
 * queued in the order the boxes ask for them. Modal dialogs go to onModal and leave no record.
 */
#include "support/ScriptedUi.h"

#include "res/Templates.h"

CScriptedUi::CScriptedUi() { SetUiSeam(this); }
CScriptedUi::~CScriptedUi() { SetUiSeam(nullptr); }

QStringList CScriptedUi::Texts() const {
  QStringList t;
  for (const auto& m : messages) t << m.text;
  return t;
}

int CScriptedUi::MessageBox(QWidget*, const QString& text, MsgButtons buttons, MsgIcon icon) {
  messages.append({text, buttons, icon});
  // Runs after the record and before the answer is taken, so the hook can find this box in
  // messages and still queue its answer.
  if (onMessageBox) onMessageBox(text);
  if (boxAnswers.empty()) return IDOK;
  const int a = boxAnswers.front();
  boxAnswers.pop_front();
  return a;
}

int CScriptedUi::MessageBoxWithChoice(QWidget*, const QString& text, const QString& detail, const QString& choice,
                                      MsgIcon icon) {
  messages.append({text, MsgButtons::Ok, icon, false, detail, choice});
  if (onMessageBox) onMessageBox(text);
  if (boxAnswers.empty()) return IDOK;
  const int a = boxAnswers.front();
  boxAnswers.pop_front();
  return a;
}

QStringList CScriptedUi::FileDialog(QWidget*, const FileDialogRequest& request) {
  fileDialogs.append(request);
  if (fileAnswers.empty()) return {};
  QStringList a = fileAnswers.front();
  fileAnswers.pop_front();
  return a;
}

int CScriptedUi::RunModal(QDialog& dialog) { return onModal ? onModal(dialog) : IDCANCEL; }

void CScriptedUi::Notify(QWidget*, const QString& text, MsgIcon icon) {
  messages.append({text, MsgButtons::Ok, icon, true});
}
