// "其他端口": any device path typed by the operator (a pseudo-terminal, a
// symlink such as the virtual board's link, or COMn).
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;

class CPortPathDlg : public QDialog {
  Q_OBJECT
 public:
  // `used`: devices connected before, offered in a list under the path (none: no list).
  CPortPathDlg(const QString& current, QWidget* parent = nullptr, const QStringList& used = {});
  QLineEdit* PathEdit() const { return m_edit; }
  QListWidget* UsedList() const { return m_used; }  // nullptr without devices used before
  QString Path() const;  // trimmed

 private:
  QLineEdit* m_edit;
  QListWidget* m_used = nullptr;
};
