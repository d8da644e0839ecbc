// What the record dialog keeps in config.ini, section "[录制]", from one run
// to the next: where a pass starts ("起点": 0 the selected line, 1 the
// beginning) and the dialog's place ("左", "上"), the latter written only
// when the operator moved it. A value missing or not understood counts as
// not there.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

// 0 (the selected line) when none is kept.
int ReadRecordStart(const QString& configPath);
QString WriteRecordStart(const QString& configPath, int start);

std::optional<QPoint> ReadRecordPlace(const QString& configPath);
QString WriteRecordPlace(const QString& configPath, const QPoint& at);

// Keeps the dialog's place when it is hidden somewhere other than where it was placed.
class CRecordPlaceKeeper : public QObject {
 public:
  CRecordPlaceKeeper(QWidget& dialog, QString configPath);  // the dialog owns it
  void Placed(const QPoint& at) { m_placedAt = at; m_placed = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& m_dialog;
  QString m_configPath;
  QPoint m_placedAt;
  bool m_placed = false;
};
