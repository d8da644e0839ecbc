// "其他端口": any device path typed by the operator (a pseudo-terminal, a
// symlink such as the virtual board's link, or COMn).
#pragma once

#include <QDialog>

class QLineEdit;

class CPortPathDlg : public QDialog {
  Q_OBJECT
 public:
  CPortPathDlg(const QString& current, QWidget* parent = nullptr);
  QLineEdit* PathEdit() const { return m_edit; }
  QString Path() const;  // trimmed

 private:
  QLineEdit* m_edit;
};
