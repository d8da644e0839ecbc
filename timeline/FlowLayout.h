// A layout that places its items in a row and wraps them onto further rows
// when the width runs out, so that the timeline's bar never makes its window
// wider than a laptop screen leaves beside the main window.
#pragma once

#include <QLayout>
#include <QList>

class CFlowLayout : public QLayout {
 public:
  explicit CFlowLayout(QWidget* parent = nullptr, int spacing = 6);
  ~CFlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(m_items.size()); }
  QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items within `rect` (or only measures); returns the height used.
  int Arrange(const QRect& rect, bool place) const;
  QList<QLayoutItem*> m_items;
  int m_gap;
};
