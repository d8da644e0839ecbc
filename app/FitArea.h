// The main window's client area inside a scroll area that scrolls only when
// the screen cannot show it whole. The window keeps a fixed size (it is not
// resizable): the client and the menu bar whole when the screen's available
// area, less the window's frame, holds them, else that area, with a scroll
// bar for each direction that does not fit. Moving the keyboard focus to a
// control scrolls it into view, so no control is ever out of reach.
#pragma once

#include <QScrollArea>
#include <QSize>

class QMenuBar;

// The window's size for a client of `client` pixels under a menu bar of
// `menuHeight` within `room` pixels, with scroll bars `scrollBar` pixels
// thick; says which scroll bars that size needs.
struct FitResult {
  QSize size;
  bool horizontal = false;
  bool vertical = false;
};
FitResult FitWindow(QSize client, int menuHeight, QSize room, int scrollBar);

class CFitArea : public QScrollArea {
  Q_OBJECT
 public:
  // Takes `client` (its size fixed already) into a new area on `window`,
  // below `menuBar`, and follows the window's screen from now on.
  CFitArea(QWidget* window, QMenuBar* menuBar, QWidget* client);

  // Sizes the window for its screen as it is now.
  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitTo(bool keepOnScreen);
  void FollowScreen();
  QWidget* m_window;
  QMenuBar* m_menuBar;
  bool m_bFollowing = false;
};
