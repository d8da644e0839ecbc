/*
 * Computes window rectangles by pure geometry, without touching a window. OnScreen is the building
 * block: PlanWindows passes the main window through it first and then divides what is left, and
 * PlaceOff uses it to correct each candidate before measuring it.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

QRect OnScreen(const QRect& wanted, const QRect& avail) {
  const QSize size = wanted.size().boundedTo(avail.size());
  // Shrinking first keeps the upper bound from falling below the lower one, which std::clamp
  // requires. QRect::right() is the last pixel inside, hence the + 1: for an area 0 to 1365 and a
  // width of 400, x can reach 966.
  const int x = std::clamp(wanted.x(), avail.left(), avail.right() + 1 - size.width());
  const int y = std::clamp(wanted.y(), avail.top(), avail.bottom() + 1 - size.height());
  return QRect(QPoint(x, y), size);
}

WindowPlan PlanWindows(const QRect& avail, const QRect& main, const QSize& boardMin) {
  WindowPlan plan;
  plan.main = OnScreen(main, avail);
  const int right = avail.right() - plan.main.right();
  const int left = plan.main.left() - avail.left();
  const int column = std::max(right, left);
  if (column >= kMinColumn) {
    const int x = right >= left ? plan.main.right() + 1 : avail.left();
    // On a height of 768 the 45 percent share gives 345 pixels, which leaves 423 for the timeline;
    // a taller boardMin takes precedence.
    const int boardHeight = std::max(boardMin.height(), avail.height() * kBoardShare / 100);
    plan.board = QRect(x, avail.top(), column, std::min(boardHeight, avail.height()));
    plan.timeline = QRect(x, plan.board.bottom() + 1, column, avail.bottom() - plan.board.bottom());
    if (plan.timeline.height() <= 0) plan.timeline = plan.board;  // a screen too low for both
    return plan;
  }
  const int below = avail.bottom() - plan.main.bottom();
  plan.board = OnScreen(QRect(QPoint(avail.right() + 1 - boardMin.width(), avail.top()), boardMin), avail);
  if (below >= kMinBelowMain)
    plan.timeline = QRect(avail.left(), plan.main.bottom() + 1, avail.width(), below);
  else
    plan.timeline = OnScreen(QRect(avail.left(), avail.bottom() + 1 - 300, avail.width(), 300), avail);
  return plan;
}

QRect PlaceOff(const QRect& avoid, const QSize& size, const QRect& avail) {
  const QPoint candidates[] = {{avoid.left() - size.width(), avoid.top()},
                               {avoid.right() + 1, avoid.top()},
                               {avoid.left(), avoid.top() - size.height()},
                               {avoid.left(), avoid.bottom() + 1}};
  QRect best;
  qint64 least = -1;
  for (const QPoint& at : candidates) {
    const QRect r = OnScreen(QRect(at, size), avail);
    const QRect common = r.intersected(avoid);
    // Overlap is measured after the move onto the screen, since a candidate pushed back from the
    // edge may cover part of `avoid` again.
    const qint64 covered = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (least < 0 || covered < least) {
      best = r;
      least = covered;
    }
  }
  return best;
}
