#include "app/FitArea.h"

#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>

FitResult FitWindow(QSize client, int menuHeight, QSize room, int scrollBar) {
  FitResult r;
  const int needW = client.width(), needH = client.height() + menuHeight;
  // A scroll bar takes room across: one direction's bar can make the other
  // direction overflow, so each is decided knowing the other.
  r.vertical = needH > room.height();
  r.horizontal = needW + (r.vertical ? scrollBar : 0) > room.width();
  if (r.horizontal && !r.vertical) r.vertical = needH + scrollBar > room.height();
  const int w = needW + (r.vertical ? scrollBar : 0);
  const int h = needH + (r.horizontal ? scrollBar : 0);
  r.size = QSize(std::min(w, room.width()), std::min(h, room.height()));
  return r;
}

CFitArea::CFitArea(QWidget* window, QMenuBar* menuBar, QWidget* client)
    : QScrollArea(window), m_window(window), m_menuBar(menuBar) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The area is no stop of its own in the tab order; the controls are, and
  // QScrollArea brings each into view as the focus reaches it.
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(false);
  setWidget(client);
  m_window->installEventFilter(this);
}

void CFitArea::Fit() { FitTo(true); }

void CFitArea::FitTo(bool keepOnScreen) {
  const QScreen* screen = m_window->screen();
  if (!screen || !widget()) return;
  // The frame the window manager adds, once the window has one.
  const QSize frame = m_window->frameGeometry().size() - m_window->size();
  const QSize room = screen->availableGeometry().size() - frame;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize client = widget()->size();
  int menu = m_menuBar ? m_menuBar->sizeHint().height() : 0;
  FitResult r = FitWindow(client, menu, room, bar);
  if (m_menuBar && m_menuBar->hasHeightForWidth()) {
    // A narrower window may wrap the menu bar onto a second row.
    const int wrapped = m_menuBar->heightForWidth(r.size.width());
    if (wrapped > menu) r = FitWindow(client, menu = wrapped, room, bar);
  }
  if (m_window->size() != r.size || m_window->minimumSize() != r.size || m_window->maximumSize() != r.size)
    m_window->setFixedSize(r.size);
  if (keepOnScreen && m_window->isVisible()) {
    // A window that shrank stays on its screen.
    const QRect avail = screen->availableGeometry();
    QRect f = m_window->frameGeometry();
    f.moveLeft(std::max(avail.left(), std::min(f.left(), avail.right() + 1 - f.width())));
    f.moveTop(std::max(avail.top(), std::min(f.top(), avail.bottom() + 1 - f.height())));
    if (f.topLeft() != m_window->frameGeometry().topLeft()) m_window->move(f.topLeft());
  }
}

void CFitArea::FollowScreen() {
  if (m_bFollowing || !m_window->windowHandle()) return;
  m_bFollowing = true;
  auto watchScreen = [this](QScreen* s) {
    if (s) connect(s, &QScreen::availableGeometryChanged, this, &CFitArea::Fit, Qt::UniqueConnection);
  };
  watchScreen(m_window->windowHandle()->screen());
  connect(m_window->windowHandle(), &QWindow::screenChanged, this, [this, watchScreen](QScreen* s) {
    watchScreen(s);
    Fit();
  });
}

bool CFitArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::Show) {
    FollowScreen();
    Fit();
  } else if (watched == m_window && event->type() == QEvent::Move && m_window->isVisible()) {
    // A window manager tells the frame's size only once the window is up,
    // and moves it then: the size is checked again, where the operator (or
    // the manager) put it.
    FitTo(false);
  }
  return QScrollArea::eventFilter(watched, event);
}
