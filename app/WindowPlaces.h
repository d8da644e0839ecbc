// The main window's place on the screen: at its first showing, where the
// operator left it last time (config.ini "[窗口]", keys "左" and "上"), moved
// onto the screen when that place is off it, else the top left corner of the
// screen, so that the virtual board and the timeline have the column beside
// it (app/WindowPlacement.h). A place the operator moved the window to is
// kept when it is hidden; an unmoved window writes nothing.
#pragma once

#include <QObject>
#include <QPoint>

class CPelmoraDlg;

class CWindowPlaces : public QObject {
  Q_OBJECT
 public:
  explicit CWindowPlaces(CPelmoraDlg* dlg);  // the window owns it

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  void Keep();
  CPelmoraDlg* m_dlg;
  bool m_placed = false;
  QPoint m_at;  // where it was placed or last kept
};

// config.ini "[窗口]" "左", "上": the main window's kept place, if any.
bool ReadMainPlace(const QString& configPath, QPoint* at);
QString WriteMainPlace(const QString& configPath, const QPoint& at);
