// Several rows at once on the rows lane: selecting them (Ctrl-click toggles a
// block, Shift-click and Shift+Left/Right extend from the anchor, a drag from
// empty space or from a block not selected draws a band that selects the
// blocks it touches), moving them earlier or later (a drag of a selected
// block, Alt+Left/Right by 20 ms or to the next beat), stretching them (a
// drag of the group's right edge, Alt+Shift+Left/Right, the stretch dialog),
// and deleting them (Delete). The selection is the record list's: every
// change goes to the host and comes back through the view. The arithmetic is
// timeline/BlockGroup.h; each change reaches the file as one step of the
// edit history, and the window's bar says where it went or why it stopped.
#pragma once

#include "timeline/BlockGroup.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

class CBlockLane;
class CTimelineHost;
class CTimelineView;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPushButton;
class QWidget;

class CGroupGestures : public QObject {
  Q_OBJECT
 public:
  CGroupGestures(CTimelineView* view, CTimelineHost* host);

  // The rows lane's mouse and keys, before its own handling: true when the
  // event was a group's (the lane then does nothing more with it).
  bool Press(CBlockLane& lane, QMouseEvent* e);
  bool Move(CBlockLane& lane, QMouseEvent* e);
  bool Release(CBlockLane& lane, QMouseEvent* e);
  bool Key(QKeyEvent* e);
  bool Active() const { return m_drag != Drag::None; }
  // The band being drawn and the selected group's span, over the blocks.
  void Draw(const CBlockLane& lane, QPainter& p) const;

  // The selection changed: the lane's description says how many rows it holds.
  void SelectionChanged();
  void RetranslateUi();

  // The group's rows scaled by `factor` (1.5: 150 %), as one change.
  void ScaleBy(double factor);
  // Asks for a percentage (the stretch dialog) and scales by it.
  void AskStretch(QWidget* parent);
  // The bar's button that opens the stretch dialog (made on first use).
  QPushButton* StretchButton();

 private:
  enum class Drag { None, Pending, Band, Move, Stretch };
  std::vector<int> Group() const;  // the selected lines, or none
  int Anchor() const;
  void Select(std::vector<int> lines, int mark);
  void MoveByStep(int direction);
  void StretchByStep(int direction);
  // Writes the plan (one step of the edit history) and says what it did.
  void Commit(const GroupPlan& plan, const std::vector<int>& lines, bool stretch);
  const BeatGrid* SnapGrid(bool shiftHeld) const;
  double SnapWithinMs() const;
  void EndDrag();

  CTimelineView* m_view;
  CTimelineHost* m_host;
  Drag m_drag = Drag::None;
  QPointF m_pressAt;
  bool m_pressedOnSelected = false;
  int m_pressedLine = -1;
  std::vector<int> m_dragLines;  // the group being moved or stretched
  qint64 m_dragStartMs = 0;      // where it started (a move) or ended (a stretch) at the press
  GroupPlan m_plan;              // the preview
  double m_bandFrom = 0, m_bandTo = 0;  // ms
  int m_anchor = -1;
  QPointer<QPushButton> m_stretch;
};
