// The three lanes of the timeline view. Each draws only the part of the axis
// in sight, with at most a few strokes per pixel column: blocks or marks
// narrower than a pixel are drawn together as one column. The waveform and
// the blocks lanes take the keyboard focus.
#pragma once

#include <QWidget>

class CTimelineView;
class QPainter;

class CTimelineLane : public QWidget {
  Q_OBJECT
 public:
  explicit CTimelineLane(CTimelineView* view, QWidget* parent);

 protected:
  // Beat lines and the playhead over the lane's own drawing.
  void DrawGrid(QPainter& p) const;
  void DrawPlayhead(QPainter& p) const;
  void DrawFocus(QPainter& p) const;
  void wheelEvent(QWheelEvent* e) override;
  // Keys every lane shares: + and - zoom, T taps, Page Up and Page Down
  // scroll. Returns whether the key was one of them.
  bool SharedKey(QKeyEvent* e);
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  CTimelineView* m_view;
};

class CRulerLane : public CTimelineLane {
  Q_OBJECT
 public:
  CRulerLane(CTimelineView* view, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;  // a click on the axis moves the media too
};

class CWaveLane : public CTimelineLane {
  Q_OBJECT
 public:
  CWaveLane(CTimelineView* view, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class CBlockLane : public CTimelineLane {
  Q_OBJECT
 public:
  CBlockLane(CTimelineView* view, QWidget* parent);
  QSize sizeHint() const override;
  // Height of the strip of stored media time marks at the top.
  static constexpr int kMarkStrip = 12;
  // How near (px) the pointer must be to a block's right edge to drag it (a
  // handle 2 x 4 + 1 = 9 px wide, the resize cursor and a highlight over it),
  // and how narrow a block may be and still have an edge to drag.
  static constexpr int kEdgeGrip = 4;
  static constexpr int kMinDragBlockPx = 8;
  // A beat this near (px) to a dragged edge takes it.
  static constexpr int kSnapPx = 8;
  // The block whose right edge lies under lane pixel x, -1 for none.
  int EdgeAt(double x) const;
  // The line whose edge handle the pointer is over (or drags), -1 for none.
  int HoveredEdge() const { return m_drag >= 0 ? m_drag : m_hover; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;  // tooltips
  void contextMenuEvent(QContextMenuEvent* e) override;  // the eases (timeline/EaseMenu.h)
  void leaveEvent(QEvent* e) override;

 private:
  void DrawMarks(QPainter& p) const;
  void DrawBlocks(QPainter& p) const;
  void DrawEdgeHandle(QPainter& p) const;
  void SetHover(int line);
  int DraggedStepTimeAt(double x, Qt::KeyboardModifiers mods) const;
  int m_drag = -1;  // the line whose edge is dragged
  int m_dragOriginal = 0;
  double m_pressX = 0;  // where the edge was taken
  double m_grabMs = 0;  // the edge's time less the pointer's there
  int m_hover = -1;  // the line whose edge handle the pointer is over
};
