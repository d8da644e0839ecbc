/*
 * Shows the program's message boxes, file dialogs and notices through one replaceable object.
 * Callers reach it with Ui(), and SetUiSeam puts another implementation in place of the Qt one.
 * The message boxes, the file dialog and RunModal run a nested event loop and return once the user
 * has answered, so timers and queued calls can run meanwhile; Notify returns at once and leaves
 * its box open.
 */
#include "app/UiSeam.h"

#include "res/Strings.h"
#include "res/Templates.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {
CQtUiSeam g_qtSeam;
CUiSeam* g_seam = &g_qtSeam;

QMessageBox::Icon QtIcon(MsgIcon icon) {
  return icon == MsgIcon::Warning ? QMessageBox::Warning
         : icon == MsgIcon::Stop  ? QMessageBox::Critical
                                  : QMessageBox::NoIcon;
}
}  // namespace

CUiSeam& Ui() { return *g_seam; }
// Null brings back the Qt implementation. The pointer is kept without ownership, so the object
// must live until another is set.
void SetUiSeam(CUiSeam* seam) { g_seam = seam ? seam : &g_qtSeam; }

int CQtUiSeam::MessageBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon) {
  QMessageBox box(parent);
  box.setWindowTitle(Str::T(Str::kMessageTitle));
  box.setTextFormat(Qt::PlainText);  // paths and names in a message show as written
  box.setText(text);
  box.setIcon(QtIcon(icon));
  if (buttons == MsgButtons::OkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the window counts as Cancel, so only a deliberate OK returns IDOK.
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

int CQtUiSeam::MessageBoxWithChoice(QWidget* parent, const QString& text, const QString& detail,
                                     const QString& choice, MsgIcon icon) {
  QMessageBox box(parent);
  box.setWindowTitle(Str::T(Str::kMessageTitle));
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setInformativeText(detail);  // its own lines under the text
  box.setIcon(QtIcon(icon));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  // An empty choice leaves OK as the only button, and the result is then IDOK in every case.
  QPushButton* second = choice.isEmpty() ? nullptr : box.addButton(choice, QMessageBox::AcceptRole);
  if (second) second->setAccessibleName(choice);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  // A custom button has no StandardButton value to test for, so the clicked button's pointer is
  // compared instead.
  return second && box.clickedButton() == second ? kIdChoice : IDOK;
}

// "Tables|*.csv;*.txt|All|*.*||" becomes "Tables (*.csv *.txt)" and "All (*)". A last label
// without a pattern is dropped.
QStringList QtNameFilters(const QString& windowsFilter) {
  QStringList parts = windowsFilter.split(u'|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;  // the "||" that ends the list
    QStringList patterns = parts[i + 1].split(u';');
    // "*.*" means every file, as it does on Windows; here it would leave out
    // the names without a dot.
    for (QString& p : patterns)
      if (p.trimmed() == QStringLiteral("*.*")) p = QStringLiteral("*");
    filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

// Any dot in the file name counts as an extension: with "csv", "show" becomes "show.csv" while
// "show.v2" stays. Dots in folder names do not matter, and `ext` comes without its dot.
QString ApplyDefaultExtension(const QString& path, const QString& ext) {
  if (ext.isEmpty() || path.isEmpty()) return path;
  const QFileInfo fi(path);
  if (fi.fileName().contains(u'.')) return path;
  return path + u'.' + ext;
}

QStringList CQtUiSeam::FileDialog(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dlg(parent);
  dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening a single file uses AnyFile too, so a name that does not exist can come back.
  dlg.setFileMode(request.save ? QFileDialog::AnyFile
                  : request.allowMultiple ? QFileDialog::ExistingFiles
                                       : QFileDialog::AnyFile);
  QFileDialog::Options opts = QFileDialog::HideNameFilterDetails | QFileDialog::DontUseNativeDialog;
  if (!request.confirmOverwrite) opts |= QFileDialog::DontConfirmOverwrite;
  dlg.setOptions(opts);
  dlg.setNameFilters(QtNameFilters(request.filter));
  if (!request.defaultExt.isEmpty()) dlg.setDefaultSuffix(request.defaultExt);
  if (!request.initialPath.isEmpty()) {
    const QFileInfo fi(request.initialPath);
    dlg.setDirectory(fi.absolutePath());
    dlg.selectFile(fi.fileName());
  }
  if (dlg.exec() != QDialog::Accepted) return {};
  QStringList files = dlg.selectedFiles();
  // Names that already got the suffix from the dialog contain a dot and pass through unchanged.
  for (QString& f : files) f = ApplyDefaultExtension(f, request.defaultExt);
  return files;
}

int CQtUiSeam::RunModal(QDialog& dialog) { return dialog.exec(); }

void CQtUiSeam::Notify(QWidget* parent, const QString& text, MsgIcon icon) {
  static const QString kName = QStringLiteral("pelmoraNotice");
  // The object name is the key for finding the parent's earlier notice; a new notice then replaces
  // its text instead of stacking another box.
  QMessageBox* box = parent ? parent->findChild<QMessageBox*>(kName, Qt::FindDirectChildrenOnly) : nullptr;
  if (!box) {
    box = new QMessageBox(parent);  // lives as long as its parent, and is reused
    box->setObjectName(kName);
    box->setWindowTitle(Str::T(Str::kMessageTitle));
    box->setTextFormat(Qt::PlainText);  // device paths show as written
    box->setStandardButtons(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    box->setWindowModality(Qt::NonModal);
    // With no parent to own it, the box deletes itself on closing, and each such call makes a new
    // one.
    if (!parent) box->setAttribute(Qt::WA_DeleteOnClose);
  }
  box->setIcon(QtIcon(icon));
  box->setText(text);
  box->show();
  box->raise();
}
