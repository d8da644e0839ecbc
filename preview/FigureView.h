// The drawing of the stick figure: the front view on the left half, the side
// view on the right. Each view is a square of side s = min(width / 2,
// height), centred in its half, with the figure's root ("身体") at the
// square's centre and kViewUnits figure units across it (y up). A limb is a
// line 3 pixels wide from its joint to its end, with a dot of radius 3 at
// its end: the figure's right side blue, its left side orange, the middle
// grey; the side view draws the left side first, so the right one is in front.
#pragma once

#include "preview/FigurePose.h"
#include "preview/Skeleton.h"

#include <QColor>
#include <QImage>
#include <QWidget>

inline constexpr double kViewUnits = 180;

struct FigureColours {
  static QColor Right() { return QColor(30, 90, 200); }
  static QColor Left() { return QColor(230, 120, 20); }
  static QColor Middle() { return QColor(90, 90, 90); }
  static QColor Picked() { return QColor(210, 20, 20); }
};

// Draws `places` (one per limb of `s`) into `area` of `p`; limb `picked`
// (an index, -1: none) in red.
void DrawFigure(QPainter& p, const QRect& area, const Skeleton& s, const std::vector<LimbPlace>& places,
                int picked = -1, const QString& frontCaption = {}, const QString& sideCaption = {});
// The same into a new image of `size` on white.
QImage RenderFigure(const QSize& size, const Skeleton& s, const std::vector<LimbPlace>& places, int picked = -1,
                    const QString& frontCaption = {}, const QString& sideCaption = {});

class CFigureView : public QWidget {
  Q_OBJECT
 public:
  explicit CFigureView(QWidget* parent = nullptr);
  void SetFigure(const Skeleton& s, const ChannelRanges& ranges);
  void SetPositions(const Positions& pose);
  // The limb drawn in red (-1: none).
  void SetPicked(int limb);
  int Picked() const { return m_picked; }
  // A point of the widget in the figure's units, and which view it is in.
  bool ToFigure(const QPointF& at, int* view, QPointF* figure) const;
  // The widget's point of a figure point in `view`.
  QPointF FromFigure(int view, const QPointF& figure) const;
  std::vector<LimbPlace> Places() const;
  const Positions& Shown() const { return m_pose; }
  const Skeleton& Figure() const { return m_skeleton; }
  QImage Image() const;  // what the view shows, at its size
  QSize sizeHint() const override { return QSize(360, 220); }
  QSize minimumSizeHint() const override { return QSize(200, 120); }
  // Edit mode: presses, drags and releases of the left button are told, in the figure's units.
  bool editing = false;

 signals:
  void Pressed(int view, QPointF at, Qt::KeyboardModifiers modifiers);
  void Dragged(int view, QPointF at, Qt::KeyboardModifiers modifiers);
  void Released();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Skeleton m_skeleton;
  ChannelRanges m_ranges = DefaultRanges();
  Positions m_pose{};
  int m_picked = -1;
  int m_dragView = -1;
};
