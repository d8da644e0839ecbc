// The channel lanes of the timeline: under the blocks, one lane per shown
// channel (of every board there, by name) drawing the channel's position over time as the board moves it
// (timeline/ChannelPath.h), on the view's time axis, so they zoom and scroll
// with the other lanes. Lanes scroll up and down among themselves, can fold
// to the channels in use and shrink to a few pixels each; which are shown,
// the fold and the height are kept in config.ini (timeline/LaneSettings.h).
//
// Dragging a row's point (at the end of its block) up or down sets that
// channel's position in that row: held within the channel's range, whole
// steps, Shift for finer movement, written once when the drag ends (one step
// of undo); with live control on the slider, and so the board, follows.
#pragma once

#include "safety/SpeedLimit.h"
#include "timeline/ChannelPath.h"
#include "timeline/LanePreview.h"
#include "timeline/LaneSettings.h"
#include "timeline/TimelineLanes.h"

#include <array>
#include <vector>

struct BakeResult;
class CTimelineHost;
class QCheckBox;
class QGridLayout;
class QLabel;
class QScrollBar;
class QSpinBox;
class QToolButton;

class CChannelLanes : public CTimelineLane {
  Q_OBJECT
 public:
  CChannelLanes(CTimelineView* view, CTimelineHost* host, QWidget* parent);

  // Puts the lanes with their caption, controls and scroll bar into row
  // `row` of the view's grid (captions in column 0, lanes in 1, bar in 2).
  void AddTo(QGridLayout* grid, int row);
  void RetranslateUi();

  // The view's rows or their layout changed: the paths are worked out again.
  void RowsChanged();
  void SetSettings(const LaneSettings& s);  // shown, kept in config.ini
  const LaneSettings& Settings() const { return m_settings; }

  // The channels (0..Count()-1; 16 and on: boards 2..) whose lanes are shown, top to bottom.
  const std::vector<int>& Shown() const { return m_shown; }
  const std::vector<PathSegment>& Path(int k) const { return m_paths[size_t(k)]; }
  int Count() const { return m_count; }
  // Channel k's position in line `line` as the rows hold it.
  int Value(int line, int k) const;
  int LaneHeight() const { return m_settings.laneHeight; }
  int Offset() const { return m_offset; }  // pixels scrolled down
  void SetOffset(int px);
  // Lane pixel y of channel k's position `pos` (k shown), and back.
  double Y(int k, double pos) const;
  int LaneTop(int k) const;  // -1 when not shown
  int ChannelAtY(double y) const;  // -1 for none
  // The row whose point in channel k's lane lies near lane pixel (x, y), -1 for none.
  int PointAt(int k, double x, double y) const;
  int CurrentChannel() const { return m_current; }
  // A path proposed for channel k, drawn over its lane (timeline/LanePreview.h)
  // and scrolled into sight; k < 0 takes it away.
  void SetPreview(int k, std::vector<PathSegment> path) {
    m_preview = {k, std::move(path)};
    Relayout();
    if (k >= 0) ShowLane(k);
  }
  // Scrolls channel k's lane into sight.
  void ShowLane(int k) {
    const int top = LaneTop(k);
    if (top < 0) SetOffset(m_offset + top);
    else if (top + m_settings.laneHeight > height()) SetOffset(m_offset + top + m_settings.laneHeight - height());
  }
  const LanePreview& Preview() const { return m_preview; }
  int DraggedLine() const { return m_dragLine; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;  // tooltips

 private:
  void Relayout();  // shown lanes, scroll bar, accessible name
  void DrawLane(QPainter& p, int k, int top) const;
  void UpdateAccessible();
  void SaveSettings();
  void Nudge(int by);
  // The rows as board `board` (0: board 1, 1: board 2, ...) gets them, a point being dragged in.
  std::vector<BoardPath::Row> BoardRows(int board) const;
  // Channel k's path: as the board moves it, under its speed limit when it has one.
  std::vector<PathSegment> PathOf(const Pose& before, const std::vector<BoardPath::Row>& rows,
                                  const BakeResult& baked, int k) const;
  int DraggedValue(double y, Qt::KeyboardModifiers mods) const;
  void PreviewDrag(int value);

  CTimelineHost* m_host;
  LaneSettings m_settings;
  int m_count = 16;  // the channels there
  std::vector<std::vector<int>> m_extraRows;  // channels 17.. of each row
  std::vector<std::vector<PathSegment>> m_paths;
  std::vector<bool> m_moves;
  std::vector<std::pair<int, int>> m_ranges;
  SpeedLimit::Limits m_limits{};
  std::vector<int> m_shown;
  LanePreview m_preview;
  int m_offset = 0;
  int m_current = -1;  // the channel the keys act on
  // A drag of a point: the line and channel, where it started, the value now.
  int m_dragLine = -1;
  int m_dragChannel = -1;
  double m_dragStartY = 0;
  int m_dragStartValue = 0;
  int m_dragValue = 0;

  QLabel* m_caption = nullptr;
  QToolButton* m_showButton = nullptr;
  QCheckBox* m_inUse = nullptr;
  QSpinBox* m_height = nullptr;
  QScrollBar* m_scroll = nullptr;
};
