/*
 * Turns mouse presses, drags and keys on the block lane into selections and into changes of step
 * times for the selected lines. Press picks the kind of drag, Move works out a plan and previews
 * it, and Release plans once more where the button went up and commits that, so Move and Release
 * do nothing without a Press before them. Keys and the stretch dialog build their plans directly
 * and go through the same Commit. Press, Move, Release and Key return false for what they leave to
 * the caller. Without a host, Select and Commit change nothing.
 */
#include "timeline/GroupGestures.h"

#include "app/UiSeam.h"
#include "res/StringsGroups.h"
#include "res/StringsTimeline.h"
#include "timeline/TimelineHost.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {
// A press becomes a drag (a band or a move) once the pointer has gone this far (px).
constexpr double kStartDragPx = 4;
const QColor kGroupSpan(0xC2, 0x6A, 0x00);
// The span's two pixel rows, between the marks and the blocks.
constexpr int kSpanY = CBlockLane::kMarkStrip;

// Needs `lines` in ascending order, as Select passes them on.
bool Contains(const std::vector<int>& lines, int line) {
  return std::binary_search(lines.begin(), lines.end(), line);
}
}  // namespace

CGroupGestures::CGroupGestures(CTimelineView* view, CTimelineHost* host) : QObject(view), m_view(view), m_host(host) {}

// With no valid line selected, the marked row alone is the group. The order of the selection is
// kept, and callers take front() as the first block and back() as the last.
std::vector<int> CGroupGestures::Group() const {
  std::vector<int> lines;
  for (int line : m_view->SelectedLines())
    if (line >= 0 && line < m_view->Blocks().Count()) lines.push_back(line);
  const int mark = m_view->Selected();
  if (lines.empty() && mark >= 0) lines.push_back(mark);
  return lines;
}

// Shift extends from the line clicked last without Shift, while it is selected.
int CGroupGestures::Anchor() const {
  // The anchor goes stale when its line leaves the selection, as after a Ctrl click on it; the
  // marked row then stands in, or a negative value when there is none.
  return Contains(m_view->SelectedLines(), m_anchor) ? m_anchor : m_view->Selected();
}

void CGroupGestures::Select(std::vector<int> lines, int mark) {
  if (!m_host || lines.empty()) return;
  std::sort(lines.begin(), lines.end());
  // A band calls this on mouse moves, so an unchanged selection is not sent to the host again.
  if (lines == m_view->SelectedLines() && mark == m_view->Selected()) return;
  m_host->SelectLines(lines, mark);
}

const BeatGrid* CGroupGestures::SnapGrid(bool shiftHeld) const {
  const auto& grid = m_view->Grid();
  return m_view->Snap() && !shiftHeld && grid ? &*grid : nullptr;
}

// A distance in pixels turned into time, so the pull of a beat feels the same at any zoom: 8
// pixels at 5 ms each would be 40 ms.
double CGroupGestures::SnapWithinMs() const { return CBlockLane::kSnapPx * m_view->Scale().msPerPx; }

// ---- The mouse ------------------------------------------------------------------

bool CGroupGestures::Press(CBlockLane& lane, QMouseEvent* e) {
  const double x = e->position().x();
  const CTimelineBlocks& b = m_view->Blocks();
  const TimelineScale& s = m_view->Scale();
  const bool inBlocks = e->position().y() >= CBlockLane::kMarkStrip;
  const int block = inBlocks ? b.BlockAt(qint64(std::floor(s.Ms(x)))) : -1;
  const std::vector<int> group = Group();
  if (e->modifiers() & Qt::ControlModifier) {  // one block in or out of the selection
    if (block < 0) return inBlocks;
    std::vector<int> lines = m_view->SelectedLines();
    int mark = block;
    if (Contains(lines, block)) {
      if (lines.size() == 1) return true;  // the last one stays
      lines.erase(std::find(lines.begin(), lines.end(), block));
      // Taking the marked row out moves the mark to the last one left: {2, 4, 7} marked at 4
      // becomes {2, 7} marked at 7.
      mark = Contains(lines, m_view->Selected()) ? m_view->Selected() : lines.back();
    } else {
      lines.push_back(block);
    }
    m_anchor = block;
    Select(lines, mark);
    return true;
  }
  if (!inBlocks) return false;  // the marks strip: a mark selects its row, as before
  if (e->modifiers() & Qt::ShiftModifier) {
    if (block < 0 || lane.EdgeAt(x) >= 0) return false;  // on an edge Shift drags it without snapping
    m_anchor = Anchor() < 0 ? block : Anchor();
    Select(LinesBetween(m_anchor, block), block);
    return true;
  }
  // Tested before the single edge below, since the group's end is also its last block's edge and
  // would be left to the lane there. Unlike a move, a stretch starts at once, without waiting for
  // kStartDragPx.
  if (group.size() > 1) {  // the group's right edge stretches it
    const double end = s.X(double(b.End(group.back())));
    if (std::abs(end - x) <= CBlockLane::kEdgeGrip + 0.5 &&
        end - s.X(double(b.Start(group.front()))) >= CBlockLane::kMinDragBlockPx) {
      m_drag = Drag::Stretch;
      m_pressAt = e->position();
      m_dragLines = group;
      m_dragStartMs = b.End(group.back());
      m_plan = GroupPlan{};
      return true;
    }
  }
  if (lane.EdgeAt(x) >= 0) return false;  // one block's edge, as before
  m_drag = Drag::Pending;
  m_pressAt = e->position();
  m_pressedLine = block;
  // Judged by the group as it was before SelectBlock below, so a drag from a block that was not
  // selected draws a band instead of moving it.
  m_pressedOnSelected = block >= 0 && Contains(group, block);
  // A click on a block selects it alone; in a group that waits for the
  // release, since a drag moves the whole group.
  if (block >= 0 && !(m_pressedOnSelected && group.size() > 1)) m_view->SelectBlock(block);
  if (block >= 0) m_anchor = block;
  return true;
}

bool CGroupGestures::Move(CBlockLane& lane, QMouseEvent* e) {
  if (m_drag == Drag::None) return false;
  const CTimelineBlocks& b = m_view->Blocks();
  const TimelineScale& s = m_view->Scale();
  const double x = e->position().x();
  const double dx = x - m_pressAt.x();
  if (m_drag == Drag::Pending) {
    if (std::abs(dx) < kStartDragPx) return true;
    if (m_pressedOnSelected) {
      m_drag = Drag::Move;
      m_dragLines = Group();
      m_dragStartMs = b.Start(m_dragLines.front());
      m_plan = GroupPlan{};
      lane.setCursor(Qt::ClosedHandCursor);
    } else {
      m_drag = Drag::Band;
      // Kept as time, not pixels, so the band stays on its rows if the view scrolls or zooms
      // meanwhile.
      m_bandFrom = s.Ms(m_pressAt.x());
    }
  }
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (m_drag) {
    case Drag::Band: {
      m_bandTo = s.Ms(x);
      const std::vector<int> lines = LinesCovered(b, m_bandFrom, m_bandTo);
      // The mark follows the pointer's end of the band. A band over no block leaves the selection
      // as it last was.
      if (!lines.empty()) Select(lines, m_bandTo >= m_bandFrom ? lines.back() : lines.front());
      lane.update();
      break;
    }
    case Drag::Move:
      // Reckoned from the start of the drag and the whole distance, not from the last event, so
      // snapping does not add up: a start of 2000 and 30 pixels at 10 ms each aim at 2300.
      m_plan = PlanGroupMove(b, m_dragLines, double(m_dragStartMs) + dx * s.msPerPx, SnapGrid(shift), SnapWithinMs());
      m_view->PreviewGroup(m_plan.stepTimes);
      break;
    case Drag::Stretch:
      m_plan = PlanGroupEndAt(b, m_dragLines, double(m_dragStartMs) + dx * s.msPerPx, SnapGrid(shift), SnapWithinMs());
      m_view->PreviewGroup(m_plan.stepTimes);
      break;
    default: break;
  }
  return true;
}

bool CGroupGestures::Release(CBlockLane& lane, QMouseEvent* e) {
  if (m_drag == Drag::None) return false;
  if (e->button() != Qt::LeftButton) return true;
  Move(lane, e);  // the plan where the button went up
  const Drag d = m_drag;
  const GroupPlan plan = m_plan;
  const std::vector<int> lines = m_dragLines;
  // Ends the drag first, so the preview is gone before Commit asks the host for the real change;
  // the kind of drag is kept in `d`, since this resets it.
  EndDrag();
  lane.unsetCursor();
  // The pointer never went the drag distance: the click that Press put off now selects the one
  // block.
  if (d == Drag::Pending && m_pressedOnSelected && m_pressedLine >= 0) m_view->SelectBlock(m_pressedLine);
  if (d == Drag::Move || d == Drag::Stretch) Commit(plan, lines, d == Drag::Stretch);
  lane.update();
  return true;
}

void CGroupGestures::EndDrag() {
  if (m_drag == Drag::Move || m_drag == Drag::Stretch) m_view->PreviewGroup({});
  m_drag = Drag::None;
}

// ---- Keys -----------------------------------------------------------------------

bool CGroupGestures::Key(QKeyEvent* e) {
  if (m_drag != Drag::None) {
    if (e->key() == Qt::Key_Escape) {  // the drag is dropped, nothing changes
      EndDrag();
      m_view->BlockLane()->update();
    }
    // Other keys are swallowed during a drag, so they cannot change the selection or the rows its
    // plan was made for.
    return true;
  }
  // Masked because arrow keys can carry the keypad modifier, which would fail the exact
  // comparisons below.
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  const int direction = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
  if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
    if (m_host && !Group().empty()) m_host->DeleteSelected();
    return true;
  }
  if (direction == 0) return false;
  if (mods == Qt::ShiftModifier) {
    const int mark = m_view->Selected();
    const int n = m_view->Blocks().Count();
    // Must come before the clamp, whose upper bound would be -1 here.
    if (n == 0) return true;
    const int to = std::clamp(mark < 0 ? 0 : mark + direction, 0, n - 1);
    m_anchor = Anchor() < 0 ? to : Anchor();
    Select(LinesBetween(m_anchor, to), to);
    return true;
  }
  if (mods == Qt::AltModifier) {
    MoveByStep(direction);
    return true;
  }
  if (mods == (Qt::AltModifier | Qt::ShiftModifier)) {
    StretchByStep(direction);
    return true;
  }
  return false;
}

namespace {
// 20 ms on, or to the next beat in that direction while snapping.
double Stepped(qint64 ms, int direction, const BeatGrid* grid) {
  if (!grid) return double(ms + direction * kStepUnitMs);
  // The 1 ms keeps a beat that the edge already stands on from being found again. With beats every
  // 500 ms, 1000 goes on to 1500; backwards, the beat found from 999 is 1000 itself, so the one
  // before it, 500, is taken.
  if (direction > 0) return grid->Beat(grid->FirstBeatFrom(double(ms) + 1));
  const qint64 k = grid->FirstBeatFrom(double(ms) - 1);
  return k > 0 ? grid->Beat(k - 1) : double(ms - kStepUnitMs);
}
}  // namespace

void CGroupGestures::MoveByStep(int direction) {
  const std::vector<int> lines = Group();
  if (lines.empty()) return Commit(GroupPlan{GroupPlan::Why::NoGroup, {}, 0, 0}, lines, false);
  const CTimelineBlocks& b = m_view->Blocks();
  // The target already lies on a beat when snapping, so the plan gets no grid and is not snapped a
  // second time.
  Commit(PlanGroupMove(b, lines, Stepped(b.Start(lines.front()), direction, SnapGrid(false)), nullptr, -1), lines, false);
}

void CGroupGestures::StretchByStep(int direction) {
  const std::vector<int> lines = Group();
  if (lines.empty()) return Commit(GroupPlan{GroupPlan::Why::NoGroup, {}, 0, 0}, lines, true);
  const CTimelineBlocks& b = m_view->Blocks();
  Commit(PlanGroupEndAt(b, lines, Stepped(b.End(lines.back()), direction, SnapGrid(false)), nullptr, -1), lines, true);
}

// The factor is a share of the present length, 1.5 for 150 %; the snap distance of 1e12 ms is so
// large that distance rules out no beat.
void CGroupGestures::ScaleBy(double factor) {
  const std::vector<int> lines = Group();
  // While snapping, the group's end goes to the beat nearest to where the scaling put it.
  const GroupPlan plan = lines.empty() ? GroupPlan{GroupPlan::Why::NoGroup, {}, 0, 0}
                                       : PlanGroupScale(m_view->Blocks(), lines, factor, SnapGrid(false), 1e12);
  Commit(plan, lines, true);
}

void CGroupGestures::Commit(const GroupPlan& plan, const std::vector<int>& lines, bool stretch) {
  if (plan.stepTimes.empty() && plan.why == GroupPlan::Why::None) return;  // nothing moved
  // A plan stopped at a limit may still carry step times: they are changed first and the limit is
  // told after.
  if (!plan.stepTimes.empty() && (!m_host || !m_host->ChangeStepTimes(plan.stepTimes))) return;  // the program said why
  const int n = int(lines.size());
  QString words;
  switch (plan.why) {
    case GroupPlan::Why::None:
      words = stretch ? Str::T(Str::kGroupStretched).arg(n).arg(SecondsText(plan.endMs))
                      : Str::T(Str::kGroupMoved).arg(n).arg(SecondsText(plan.startMs));
      break;
    case GroupPlan::Why::NoGroup: words = Str::T(Str::kGroupNoneSelected); break;
    case GroupPlan::Why::NoRowBefore: words = Str::T(Str::kGroupNoRowBefore); break;
    case GroupPlan::Why::AtShortest:
      // Lines count from 1 in the words shown, so front() without + 1 names the row before the
      // group, whose step time sets where the group starts.
      words = stretch ? Str::T(Str::kGroupShortest) : Str::T(Str::kGroupMoveShortest).arg(lines.front());
      break;
    case GroupPlan::Why::AtLongest:
      words = stretch ? Str::T(Str::kGroupLongest) : Str::T(Str::kGroupMoveLongest).arg(lines.front());
      break;
  }
  emit m_view->SelectionTextChanged(words);
}

// ---- Drawing, words ---------------------------------------------------------------

void CGroupGestures::Draw(const CBlockLane& lane, QPainter& p) const {
  const TimelineScale& s = m_view->Scale();
  const int top = CBlockLane::kMarkStrip + 1, bottom = lane.height() - 1;
  if (m_drag == Drag::Band) {
    const double x0 = s.X(std::min(m_bandFrom, m_bandTo)), x1 = s.X(std::max(m_bandFrom, m_bandTo));
    QColor fill = lane.palette().color(QPalette::Highlight);
    fill.setAlpha(60);
    p.setBrush(fill);
    p.setPen(QPen(lane.palette().color(QPalette::Highlight), 1, Qt::DashLine));
    p.drawRect(QRectF(x0, top, std::max(1.0, x1 - x0), bottom - top));
  }
  const std::vector<int> group = Group();
  if (group.size() < 2) return;
  // The group's span over its blocks, and its right edge, the stretch handle.
  const CTimelineBlocks& b = m_view->Blocks();
  const double x0 = std::round(s.X(double(b.Start(group.front())))), x1 = std::round(s.X(double(b.End(group.back()))));
  p.fillRect(QRectF(x0, kSpanY, x1 - x0, 2), kGroupSpan);
  p.fillRect(QRectF(x1 - 2, top + 2, 3, bottom - top - 2), kGroupSpan);
}

void CGroupGestures::SelectionChanged() {
  CBlockLane* lane = m_view->BlockLane();
  if (!lane) return;
  const std::vector<int>& lines = m_view->SelectedLines();
  QString description = Str::T(Str::kBlocksMeaning);
  if (lines.size() > 1)
    description += u'\n' + Str::T(Str::kGroupMeaning).arg(lines.size()).arg(lines.front() + 1).arg(lines.back() + 1);
  // Set only on a change, so screen readers are not told the same again.
  if (lane->accessibleDescription() != description) lane->setAccessibleDescription(description);
}

void CGroupGestures::RetranslateUi() {
  SelectionChanged();
  if (!m_stretch) return;
  m_stretch->setText(Str::T(Str::kStretchButton));
  m_stretch->setToolTip(Str::T(Str::kStretchTip));
  m_stretch->setAccessibleDescription(Str::T(Str::kStretchTip));
}

// Made on the first call and owned by the view; later calls give the same button. Its window is
// looked up at the click, wherever the button has been placed by then.
QPushButton* CGroupGestures::StretchButton() {
  if (!m_stretch) {
    m_stretch = new QPushButton(m_view);
    m_stretch->setObjectName(QStringLiteral("stretchGroup"));
    connect(m_stretch, &QPushButton::clicked, this, [this] { AskStretch(m_stretch->window()); });
    RetranslateUi();
  }
  return m_stretch;
}

void CGroupGestures::AskStretch(QWidget* parent) {
  if (Group().empty()) return Commit(GroupPlan{GroupPlan::Why::NoGroup, {}, 0, 0}, {}, true);
  QDialog dialog(parent);
  dialog.setWindowTitle(Str::T(Str::kStretchTitle));
  auto* percent = new QSpinBox(&dialog);
  percent->setObjectName(QStringLiteral("stretchPercent"));
  // Starts at 1, so the factor is never zero; it runs from 0.01 to 10.
  percent->setRange(1, 1000);
  percent->setValue(100);
  percent->setSuffix(QStringLiteral(" %"));
  percent->setAccessibleName(Str::T(Str::kStretchName));
  percent->setAccessibleDescription(Str::T(Str::kStretchTip));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout(&dialog);
  form->addRow(Str::T(Str::kStretchLabel), percent);
  form->addRow(buttons);
  if (Ui().RunModal(dialog) != QDialog::Accepted) return;
  ScaleBy(percent->value() / 100.0);
}
