/*
 * Measures and places with the same walk over the items, Arrange, so that the height reported for
 * a width matches the rows setGeometry then lays out.
 */
#include "timeline/FlowLayout.h"

#include <QWidget>

#include <algorithm>

CFlowLayout::CFlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_gap(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

// takeAt gives null once the list is empty, which ends the loop; the items are deleted, not the
// widgets they stand for.
CFlowLayout::~CFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void CFlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* CFlowLayout::takeAt(int index) {
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// The widest item: narrower than that the bar cannot go.
QSize CFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// All on one row.
QSize CFlowLayout::sizeHint() const {
  int width = 0, height = 0;
  for (const QLayoutItem* item : m_items) {
    // A hidden item takes neither width nor gap.
    if (item->isEmpty()) continue;
    width += item->sizeHint().width() + (width ? m_gap : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void CFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int CFlowLayout::Arrange(const QRect& rect, bool place) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x(), y = area.y(), rowHeight = 0;
  for (QLayoutItem* item : m_items) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // right() is the last pixel inside, hence the + 1. The first item of a row stays even when too
    // wide. With width 100 and gap 6, items of 60 and 30 end at 96; a third of 20 would start at
    // 102 and wraps.
    if (x > area.x() && x + hint.width() > area.right() + 1) {  // the next row
      x = area.x();
      y += rowHeight + m_gap;
      rowHeight = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + m_gap;
    rowHeight = std::max(rowHeight, hint.height());
  }
  // y began below the top margin, so only the bottom one is added.
  return y + rowHeight - rect.y() + contentsMargins().bottom();
}
