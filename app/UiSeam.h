// The one seam through which every message box, file dialog and modal dialog
// of the program runs. The program uses modal Qt dialogs, whose nested event
// loop keeps timers and serial events going; tests install a seam that
// answers and records instead.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { None, Warning, Stop };

struct FileDialogRequest {
  bool save = false;          // save dialog (New, Save as) or open dialog
  QString defaultExt;         // appended to a name typed without one, e.g. "mdb"
  QString initialPath;        // folder and name filled in
  QString filter;             // "Text(*.x)|*.x|All(*.*)|*.*||"
  bool confirmOverwrite = false;
  bool allowMultiple = false;
};

class CUiSeam {
 public:
  virtual ~CUiSeam() = default;
  // Returns IDOK (1) or IDCANCEL (2).
  virtual int MessageBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon) = 0;
  // A message box with OK whose `text` is followed by `detail` in lines of
  // its own and, when `choice` is not empty, a second button of that caption.
  // Returns IDOK, or kIdChoice for the second button. A seam of its own may
  // leave the detail and the choice out: the text is shown as MessageBox shows it.
  static constexpr int kIdChoice = 3;
  virtual int MessageBoxWithChoice(QWidget* parent, const QString& text, const QString& detail,
                                   const QString& choice, MsgIcon icon) {
    (void)detail;
    (void)choice;
    return MessageBox(parent, text, MsgButtons::Ok, icon);
  }
  // The chosen paths, empty when cancelled.
  virtual QStringList FileDialog(QWidget* parent, const FileDialogRequest& request) = 0;
  // Runs a dialog modally and returns its result code.
  virtual int RunModal(QDialog& dialog) = 0;
  // A message that waits for nobody: it returns at once and runs no loop of
  // its own, so timers, playback and the serial line go on, also when called
  // from inside a tick. One box per parent: a newer notice replaces the text
  // of one still shown, so notices never stack.
  virtual void Notify(QWidget* parent, const QString& text, MsgIcon icon) = 0;
};

CUiSeam& Ui();
void SetUiSeam(CUiSeam* seam);  // nullptr restores the program's own

// The program's seam: modal Qt dialogs.
class CQtUiSeam : public CUiSeam {
 public:
  int MessageBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon) override;
  int MessageBoxWithChoice(QWidget* parent, const QString& text, const QString& detail, const QString& choice,
                           MsgIcon icon) override;
  QStringList FileDialog(QWidget* parent, const FileDialogRequest& request) override;
  int RunModal(QDialog& dialog) override;
  void Notify(QWidget* parent, const QString& text, MsgIcon icon) override;
};

// "Name(*.a)|*.a|All(*.*)|*.*||" -> Qt name filters "Name(*.a) (*.a)",
// "All(*.*) (*)": the pattern "*.*" becomes "*", every file.
QStringList QtNameFilters(const QString& windowsFilter);
// Appends "." + ext when the file name has no extension and ext is not empty.
QString ApplyDefaultExtension(const QString& path, const QString& ext);
