/*
 * Paints and operates three lanes on one time scale: a ruler in seconds, a waveform, and the rows
 * as blocks under a strip of media-time marks. The base lane supplies what they share: beat lines,
 * playhead, focus frame, wheel and common keys. Scale, grid, blocks, peaks and selection are read
 * from the view on each use; pointer positions become milliseconds through the same scale before
 * the view is asked to jump, select or edit. The block lane also keeps a hover and a drag of its
 * own: a press stores the edge, moves send previews, and release or Escape finishes through
 * EndDrag. Its press, move and release handlers offer the event to the view's group gestures
 * before starting or continuing that drag.
 */
#include "timeline/TimelineLanes.h"

#include "res/StringsSafety.h"
#include "res/StringsTimeline.h"
#include "timeline/GroupGestures.h"
#include "timeline/EaseMenu.h"
#include "timeline/TimelineView.h"
#include "timeline/WavePeaks.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Colours that read on light and dark palettes alike.
const QColor kBlockA(0x4F, 0x7F, 0xC7);
// Neighbouring blocks alternate between these two blues so that their borders stay visible without
// a selection.
const QColor kBlockB(0x6E, 0x9C, 0xDE);
const QColor kTooFast(0xB7, 0x1C, 0x1C);  // as the record list marks too-fast cells
const QColor kLimited(0x9A, 0x4A, 0x00);  // as the record list marks cells a speed limit makes late
const QColor kSelected(0xF2, 0x9A, 0x1F);
const QColor kAlsoSelected(0xF7, 0xC4, 0x7A);  // a selected line that is not the mark
const QColor kHandle(0xFF, 0xFF, 0xFF, 150);  // the edge handle under the pointer
const QColor kSending(0x2E, 0x9E, 0x44);
const QColor kPlayhead(0xE0, 0x22, 0x22);
const QColor kWave(0x3A, 0x6E, 0xA5);
const QColor kBeat(0x80, 0x80, 0x80, 90);
const QColor kMark(0x55, 0x55, 0x55);

// Beat lines closer than this are not drawn.
constexpr double kMinBeatPx = 4;
// A block narrower than this is drawn within its pixel column with its neighbours.
constexpr double kMinBlockPx = 3;

// The decimals follow the tick step, not the value: 2500 ms at a step of 500 reads "2.5", 3000 ms
// at a step of 1000 reads "3".
QString SecondsLabel(qint64 ms, qint64 step) {
  const int decimals = step >= 1000 ? 0 : step >= 100 ? 1 : 2;
  return QString::number(double(ms) / 1000.0, 'f', decimals);
}

}  // namespace

// ---- Shared -----------------------------------------------------------------

CTimelineLane::CTimelineLane(CTimelineView* view, QWidget* parent) : QWidget(parent), m_view(view) {
  // Qt no longer clears the background before a paint, so a lane's paintEvent has to fill its
  // whole rect before drawing anything else; otherwise old pixels stay.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Draws nothing without a grid, or when beats would crowd together: a period of 500 ms at 200 ms
// per pixel is 2.5 pixels, below kMinBeatPx. That test also bounds the loop to about a quarter of
// the width in lines.
void CTimelineLane::DrawGrid(QPainter& p) const {
  const auto& grid = m_view->Grid();
  if (!grid) return;
  const TimelineScale& s = m_view->Scale();
  if (grid->PeriodMs() / s.msPerPx < kMinBeatPx) return;
  p.setPen(QPen(kBeat, 1));
  const double right = s.RightMs(width());
  for (qint64 k = grid->FirstBeatFrom(s.leftMs); grid->Beat(k) <= right; ++k) {
    // Flooring and adding a half puts the one-pixel pen on the middle of a single column, so a
    // beat falls on the same column in each lane of the same scale.
    const double x = std::floor(s.X(grid->Beat(k))) + 0.5;
    p.drawLine(QPointF(x, 0), QPointF(x, height()));
  }
}

// Called after a lane's content so that the line lies on top of it. The margin of two pixels keeps
// the wide pen visible while it is partly past an edge.
void CTimelineLane::DrawPlayhead(QPainter& p) const {
  const std::optional<qint64> at = m_view->Playhead();
  if (!at) return;
  const double x = std::floor(m_view->Scale().X(double(*at))) + 0.5;
  if (x < -2 || x > width() + 2) return;
  p.setPen(QPen(kPlayhead, 2));
  p.drawLine(QPointF(x, 0), QPointF(x, height()));
}

void CTimelineLane::DrawFocus(QPainter& p) const {
  if (!hasFocus()) return;
  p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // Inset by one pixel because the pen is two wide; on the bare rect half of it would be cut off.
  p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// DrawFocus reads hasFocus() while painting, so gaining or losing the focus has to request a
// repaint.
void CTimelineLane::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void CTimelineLane::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

// One wheel notch is 120 units. With Ctrl it zooms one step about the pointer; otherwise it
// scrolls an eighth of the width, so a notch up on a lane 800 pixels wide passes -100, the same
// direction as Page Up. The horizontal delta counts when the vertical one is zero.
void CTimelineLane::wheelEvent(QWheelEvent* e) {
  const QPoint d = e->angleDelta();
  const int delta = d.y() != 0 ? d.y() : d.x();
  if (delta == 0) return;
  if (e->modifiers() & Qt::ControlModifier)
    m_view->ZoomBy(delta / 120.0, e->position().x());
  else
    m_view->ScrollByOperator(-delta / 120.0 * width() / 8.0);
  e->accept();
}

// Returns true when the key was used, and the calling lane then stops; false leaves the key to the
// lane's own switch. "=" and "_" count as plus and minus, so Shift need not match the keyboard
// layout.
bool CTimelineLane::SharedKey(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: m_view->ZoomBy(1); return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: m_view->ZoomBy(-1); return true;
    case Qt::Key_T:
      if (e->modifiers() != Qt::NoModifier) return false;  // Ctrl+T and the like are shortcuts
      emit m_view->TapKey();
      return true;
    case Qt::Key_PageUp: m_view->ScrollByOperator(-width() * 0.9); return true;
    case Qt::Key_PageDown: m_view->ScrollByOperator(width() * 0.9); return true;
    default: return false;
  }
}

// ---- The ruler ----------------------------------------------------------------

CRulerLane::CRulerLane(CTimelineView* view, QWidget* parent) : CTimelineLane(view, parent) {
  // The ruler has no key handling, so a click on it leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
}

QSize CRulerLane::sizeHint() const { return {400, fontMetrics().height() + 8}; }

void CRulerLane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const TimelineScale& s = m_view->Scale();
  // The widest expected label plus a gap of 12 pixels is the room asked for between labelled
  // ticks.
  const qint64 step = RulerStepMs(s.msPerPx, fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 12);
  // Minor ticks split the step in five when it divides evenly and they stay at least 6 pixels
  // apart. A step of 1000 at 10 ms per pixel gives ticks every 200 ms, 20 pixels apart; at 40 ms
  // per pixel they would be 5 apart, so the labelled ticks stand alone.
  const qint64 minor = step % 5 == 0 && double(step / 5) / s.msPerPx >= 6 ? step / 5 : step;
  const double right = s.RightMs(width());
  p.setPen(palette().color(QPalette::WindowText));
  // Starts at the multiple of the minor step at or before the left edge, so ticks stay tied to the
  // time and do not slide against it while scrolling.
  for (qint64 t = qint64(std::floor(s.leftMs / double(minor))) * minor; double(t) <= right; t += minor) {
    const double x = std::floor(s.X(double(t))) + 0.5;
    const bool major = t % step == 0;
    p.drawLine(QPointF(x, height() - (major ? 7 : 3)), QPointF(x, height()));
    if (major) p.drawText(QPointF(x + 3, fontMetrics().ascent() + 1), SecondsLabel(t, step));
  }
  p.drawLine(0, height() - 1, width(), height() - 1);
  DrawGrid(p);
  DrawPlayhead(p);
}

void CRulerLane::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) m_view->JumpTo(qint64(std::llround(m_view->Scale().Ms(e->position().x()))));
}

// ---- The waveform -------------------------------------------------------------

CWaveLane::CWaveLane(CTimelineView* view, QWidget* parent) : CTimelineLane(view, parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumHeight(40);
  setCursor(Qt::PointingHandCursor);
}

QSize CWaveLane::sizeHint() const { return {400, 90}; }

// Strokes are built for the columns being repainted and drawn in one call, over the beat lines and
// under the centre line, the note, the playhead and the focus frame.
void CWaveLane::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  const TimelineScale& s = m_view->Scale();
  const std::vector<quint16>* peaks = m_view->Peaks();
  const double mid = height() / 2.0;
  const double half = mid - 2;
  DrawGrid(p);
  if (peaks && !peaks->empty()) {
    // One stroke per pixel column in sight: the loudest peak it covers.
    const int from = std::max(0, e->rect().left());
    const int to = std::min(width(), e->rect().right() + 1);
    std::vector<QLineF> lines;
    lines.reserve(size_t(std::max(0, to - from)));
    for (int x = from; x < to; ++x) {
      const double ms0 = s.Ms(x), ms1 = s.Ms(x + 1);
      // Turns the column's time span into peak indices, with the end at least one past the first.
      // Zoomed in, several columns fall inside one window and all show its peak instead of an
      // empty range.
      const qint64 first = qint64(std::floor(ms0 / kPeakWindowMs));
      // Columns further right lie later still, so none of them has a peak either; the lane stays
      // blank past the end of the peaks.
      if (first >= qint64(peaks->size())) break;
      const qint64 last = std::max(first + 1, qint64(std::ceil(ms1 / kPeakWindowMs)));
      // The floor of 0.5 draws silence as a thin line rather than a gap. In a lane 90 pixels high
      // mid is 45 and half is 43, so a peak of kPeakFullScale runs from 2 to 88.
      const double h = std::max(0.5, PeakOver(*peaks, first, last) * half / kPeakFullScale);
      lines.emplace_back(x + 0.5, mid - h, x + 0.5, mid + h);
    }
    p.setPen(QPen(kWave, 1));
    p.drawLines(lines.data(), int(lines.size()));
  }
  p.setPen(QPen(palette().color(QPalette::Mid), 1));
  p.drawLine(QPointF(0, mid), QPointF(width(), mid));
  // Without peaks the note has the lane to itself, so it is wrapped across the whole width.
  if ((!peaks || peaks->empty()) && !m_view->WaveNote().isEmpty()) {
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect().adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               m_view->WaveNote());
  } else if (!m_view->WaveNote().isEmpty()) {
    // The note (progress) in a corner while peaks are coming in.
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect().adjusted(6, 2, -6, -2), Qt::AlignRight | Qt::AlignTop, m_view->WaveNote());
  }
  DrawPlayhead(p);
  DrawFocus(p);
}

void CWaveLane::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  m_view->JumpTo(qint64(std::llround(m_view->Scale().Ms(e->position().x()))));
}

// Steps by a second, or by a tenth with Shift, counted from the playhead, or from 0 when there is
// none. Other keys go to QWidget, which ignores them so that the parent can have them.
void CWaveLane::keyPressEvent(QKeyEvent* e) {
  if (SharedKey(e)) return;
  const qint64 step = e->modifiers() & Qt::ShiftModifier ? 100 : 1000;
  const qint64 at = m_view->Playhead().value_or(0);
  switch (e->key()) {
    case Qt::Key_Left: m_view->JumpTo(at - step); break;
    case Qt::Key_Right: m_view->JumpTo(at + step); break;
    case Qt::Key_Home: m_view->JumpTo(0); break;
    default: QWidget::keyPressEvent(e); return;
  }
}

// ---- The blocks -----------------------------------------------------------------

CBlockLane::CBlockLane(CTimelineView* view, QWidget* parent) : CTimelineLane(view, parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is down, and the edge handle would not
  // appear under a hovering pointer.
  setMouseTracking(true);
  setMinimumHeight(kMarkStrip + fontMetrics().height() + 14);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CBlockLane::sizeHint() const { return {400, kMarkStrip + fontMetrics().height() * 2 + 12}; }

// The order of the calls is the stacking order: blocks cover the beat lines, the edge handle and
// the group drawing lie over the blocks, and the playhead and focus frame come last.
void CBlockLane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  DrawGrid(p);
  DrawMarks(p);
  DrawBlocks(p);
  DrawEdgeHandle(p);
  m_view->Groups()->Draw(*this, p);
  DrawPlayhead(p);
  DrawFocus(p);
}

// The handle under the pointer: a light band as wide as the grip, framed.
void CBlockLane::DrawEdgeHandle(QPainter& p) const {
  const int line = HoveredEdge();
  // The hovered line is remembered between paints, so it is checked against the present number of
  // blocks before its end is looked up.
  if (line < 0 || line >= m_view->Blocks().Count()) return;
  const double x = std::round(m_view->Scale().X(double(m_view->Blocks().End(line))));
  const QRectF band(x - kEdgeGrip, kMarkStrip + 1, 2 * kEdgeGrip + 1, height() - kMarkStrip - 2);
  p.setBrush(kHandle);
  p.setPen(QPen(kSelected.darker(130), 1));
  p.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Line -1 means no edge. The cursor is set on each call, but a repaint is requested only when the
// line changes, as this runs on plain mouse moves.
void CBlockLane::SetHover(int line) {
  setCursor(line >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
  if (line == m_hover) return;
  m_hover = line;
  update();
}

void CBlockLane::leaveEvent(QEvent* e) {
  CTimelineLane::leaveEvent(e);
  // During a drag the pointer may leave the lane while the moves keep coming, so the handle and
  // the resize cursor stay until the drag ends.
  if (m_drag < 0) SetHover(-1);
}

// The stored media time of each row as a small triangle; marks sharing a
// pixel column are one. The selected row's mark is linked to its block.
void CBlockLane::DrawMarks(QPainter& p) const {
  const CTimelineBlocks& b = m_view->Blocks();
  const TimelineScale& s = m_view->Scale();
  const std::vector<int>& order = b.ByTotalTime();
  // The search needs rows sorted by media time, which may differ from row order. It starts 4
  // pixels before the left edge, as a triangle reaches 3.5 pixels to each side and may be partly
  // in sight.
  auto it = std::lower_bound(order.begin(), order.end(), s.leftMs - 4 * s.msPerPx,
                             [&b](int row, double ms) { return double(b.Row(row).totalTime) < ms; });
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(kMark);
  // A value no column takes, so the first mark is not mistaken for a repeat.
  int lastColumn = INT_MIN;
  const double right = s.RightMs(width() + 4);
  for (; it != order.end(); ++it) {
    const double ms = b.Row(*it).totalTime;
    if (ms > right) break;
    const int column = int(std::floor(s.X(ms)));
    if (column == lastColumn) continue;
    lastColumn = column;
    const double x = column + 0.5;
    const QPointF tri[3] = {{x - 3.5, 1}, {x + 3.5, 1}, {x, kMarkStrip - 3.0}};
    p.drawPolygon(tri, 3);
  }
  const int sel = m_view->Selected();
  // Drawn after the others so that it is not covered. The link runs from the stored media time to
  // the block's start: at 10 ms per pixel, a media time of 1200 and a start of 1000 lie 20 pixels
  // apart and the line slants; equal times make it upright.
  if (sel >= 0 && sel < b.Count()) {
    const double xm = std::floor(s.X(b.Row(sel).totalTime)) + 0.5;
    const double xb = std::floor(s.X(double(b.Start(sel)))) + 0.5;
    p.setBrush(kSelected);
    const QPointF tri[3] = {{xm - 4.5, 0}, {xm + 4.5, 0}, {xm, kMarkStrip - 2.0}};
    p.drawPolygon(tri, 3);
    p.setPen(QPen(kSelected, 1.5));
    p.drawLine(QPointF(xm, kMarkStrip - 2.0), QPointF(xb, kMarkStrip + 3.0));
  }
  // The blocks painted next are aligned to whole pixels and would blur at their frames with
  // smoothing on.
  p.setRenderHint(QPainter::Antialiasing, false);
}

namespace {
// A row a speed limit makes late: an amber strip along the block's top,
// "限速" in it where it fits.
void DrawLimitedMark(QPainter& p, const QRectF& r) {
  const QRectF strip(r.left() + 1, r.top() + 1, r.width() - 2, std::min(r.height() / 3, 12.0));
  p.fillRect(strip, kLimited);
  const QString text = Str::T(Str::kLimitedShort);
  if (p.fontMetrics().horizontalAdvance(text) + 2 <= strip.width() && strip.height() >= 9) {
    QFont small = p.font();
    small.setPixelSize(int(strip.height()) - 1);
    const QFont keep = p.font();
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(strip, Qt::AlignCenter, text);
    // DrawBlocks goes on to draw the row number with this painter, after measuring it in the
    // lane's normal font, so the small font must not stay set.
    p.setFont(keep);
  }
}
}  // namespace

// Walks the blocks from the first one still in sight to the right edge. Wide blocks are drawn one
// by one; narrow ones are gathered per pixel column, so a long sequence zoomed far out costs about
// one stroke per column instead of one per row.
void CBlockLane::DrawBlocks(QPainter& p) const {
  const CTimelineBlocks& b = m_view->Blocks();
  const TimelineScale& s = m_view->Scale();
  const int top = kMarkStrip + 3, h = height() - top - 3;
  const int sel = m_view->Selected(), sending = m_view->SendingRow(), dragged = m_view->DraggedLine();
  const QFontMetrics fm = fontMetrics();
  const int n = b.Count();
  for (int i = b.FirstEndingAfter(qint64(std::floor(s.leftMs))); i < n;) {
    const double x0 = s.X(double(b.Start(i))), x1 = s.X(double(b.End(i)));
    if (x0 >= width()) break;
    if (x1 - x0 >= kMinBlockPx) {
      // A block of its own: filled, framed, numbered when the number fits.
      const QRectF r(std::round(x0) + 0.5, top + 0.5, std::max(1.0, std::round(x1) - std::round(x0) - 1), h - 1);
      // Later tests override earlier ones: the too-fast colour gives way to a selected line, and
      // that to the mark or the dragged block. The row being sent shows in its frame, so it hides
      // none of these.
      QColor fill = b.Row(i).tooFast ? kTooFast : (i % 2 ? kBlockB : kBlockA);
      if (m_view->AnySelectedIn(i, i + 1)) fill = kAlsoSelected;
      if (i == sel || i == dragged) fill = kSelected;
      p.setBrush(fill);
      p.setPen(QPen(i == sending ? kSending : fill.darker(160), i == sending ? 3 : 1));
      p.drawRect(i == sending ? r.adjusted(1, 1, -1, -1) : r);
      if (b.Row(i).tooFast && fill != kTooFast) {
        p.fillRect(r.adjusted(1, r.height() - 5, -1, -1), kTooFast);  // the mark stays on the selected block
      }
      DrawEaseMark(p, r, b.Row(i));
      if (b.Row(i).limitLateMs > 0) DrawLimitedMark(p, r);
      const QString number = QString::number(i + 1);
      if (fm.horizontalAdvance(number) + 4 <= r.width()) {
        p.setPen(fill == kSelected || fill == kAlsoSelected ? Qt::black : Qt::white);
        p.drawText(r, Qt::AlignCenter, number);
      }
      ++i;
      continue;
    }
    // Blocks narrower than a few pixels: every block that starts in this
    // pixel column is one stroke, marked when any of them is.
    const int column = int(std::floor(x0));
    // The next round begins at the first block starting in a later column. At 100 ms per pixel
    // from 0, a block at 520 ms is in column 5 and the stroke covers starts below 600. Taking at
    // least i + 1 makes sure the loop moves on.
    const int j = std::max(i + 1, b.FirstStartingFrom(qint64(std::ceil(s.Ms(column + 1)))));
    QColor colour = (column % 2 ? kBlockB : kBlockA);
    // A single stroke has room for one state, so the last match wins, and here the row being sent
    // overrides even the selection.
    if (b.TooFastIn(i, j) > 0) colour = kTooFast;
    if (m_view->AnySelectedIn(i, j)) colour = kAlsoSelected;
    if ((sel >= i && sel < j) || (dragged >= i && dragged < j)) colour = kSelected;
    if (sending >= i && sending < j) colour = kSending;
    p.setPen(QPen(colour, 1));
    p.drawLine(QPointF(column + 0.5, top), QPointF(column + 0.5, top + h));
    i = j;
  }
}

// Returns the line whose end can be gripped at x, or -1. Only ends count, since dragging one
// changes that line's own step time; the start of the first block is no handle.
int CBlockLane::EdgeAt(double x) const {
  const CTimelineBlocks& b = m_view->Blocks();
  const TimelineScale& s = m_view->Scale();
  if (b.Count() == 0) return -1;
  const int at = b.BlockAt(qint64(std::floor(s.Ms(x))));
  // Outside the blocks BlockAt gives no index. Past the end, Count() stands in, so that i - 1 is
  // the last block and its end can be gripped from the right; before the start, 0 does.
  const int i = at < 0 ? (s.Ms(x) >= double(b.TotalEnd()) ? b.Count() : 0) : at;
  // The edges near x: the end of the block before i and the end of block i.
  int best = -1;
  double bestDistance = kEdgeGrip + 0.5;
  for (int c : {i - 1, i}) {
    if (c < 0 || c >= b.Count()) continue;
    const double x0 = s.X(double(b.Start(c))), x1 = s.X(double(b.End(c)));
    // A block this narrow offers no handle, which leaves its few pixels for selecting it.
    if (x1 - x0 < kMinDragBlockPx) continue;
    const double d = std::abs(x1 - x);
    if (d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

int CBlockLane::DraggedStepTimeAt(double x, Qt::KeyboardModifiers mods) const {
  const TimelineScale& s = m_view->Scale();
  // Shift holds the snapping off for as long as it is down.
  const bool snap = m_view->Snap() && !(mods & Qt::ShiftModifier);
  const auto& grid = m_view->Grid();
  // The edge moves as far as the pointer has; a click (a hand's pixel) leaves it.
  if (std::abs(x - m_pressX) < 2) return m_dragOriginal;
  // m_grabMs restores the distance between pointer and edge at the press: an edge at 1500 ms
  // gripped at 1480 keeps 20, so a pointer at 1680 asks for 1700. The snap distance is turned from
  // pixels into ms, so its reach on screen is the same at any zoom.
  return DraggedStepTime(m_view->Blocks().Start(m_drag), s.Ms(x) + m_grabMs, snap && grid ? &*grid : nullptr,
                         kSnapPx * s.msPerPx);
}

void CBlockLane::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  // A press the group gestures take must not also start an edge drag or change the selection.
  if (m_view->Groups()->Press(*this, e)) return;
  const double x = e->position().x();
  const CTimelineBlocks& b = m_view->Blocks();
  if (e->position().y() >= kMarkStrip) {
    const int edge = EdgeAt(x);
    if (edge >= 0) {
      // From here until release or Escape m_drag is the line being dragged; -1 means no drag, and
      // the other handlers test it.
      m_drag = edge;
      m_dragOriginal = b.Row(edge).stepTime;
      m_pressX = x;
      // Measured from the drawn end, not the stored time: a start of 1000 and a step time of 130,
      // drawn 120 long, put the edge at 1120, so a press at 1115 ms keeps 5.
      m_grabMs = double(b.Start(edge) + BlockLengthMs(m_dragOriginal)) - m_view->Scale().Ms(x);
      // The drag holds the view's scale first: selecting never scrolls the
      // edge away from under the pointer.
      m_view->PreviewStepTime(edge, m_dragOriginal);
      m_view->SelectBlock(edge);
      return;
    }
    const int block = b.BlockAt(qint64(std::floor(m_view->Scale().Ms(x))));
    if (block >= 0) m_view->SelectBlock(block);
    return;
  }
  // In the strip of marks: the row whose mark is nearest, within a few pixels.
  const TimelineScale& s = m_view->Scale();
  int best = -1;
  double bestDistance = 5;
  const std::vector<int>& order = b.ByTotalTime();
  // Sorted media times allow the scan to cover just the marks within 5 pixels of the pointer. Of
  // two equally near, the one earlier in that order is kept.
  auto it = std::lower_bound(order.begin(), order.end(), s.Ms(x - 5),
                             [&b](int row, double ms) { return double(b.Row(row).totalTime) < ms; });
  for (; it != order.end() && double(b.Row(*it).totalTime) <= s.Ms(x + 5); ++it) {
    const double d = std::abs(s.X(b.Row(*it).totalTime) - x);
    if (d < bestDistance) {
      best = *it;
      bestDistance = d;
    }
  }
  if (best >= 0) m_view->SelectBlock(best);
}

void CBlockLane::mouseMoveEvent(QMouseEvent* e) {
  if (m_view->Groups()->Move(*this, e)) return;
  if (m_drag >= 0) {
    // Moves only preview; the value is handed over for good in EndDrag.
    m_view->PreviewStepTime(m_drag, DraggedStepTimeAt(e->position().x(), e->modifiers()));
    return;
  }
  SetHover(e->position().y() >= kMarkStrip ? EdgeAt(e->position().x()) : -1);
}

void CBlockLane::mouseReleaseEvent(QMouseEvent* e) {
  if (m_view->Groups()->Release(*this, e)) return;
  if (m_drag < 0 || e->button() != Qt::LeftButton) return;
  const int line = m_drag;
  // Has to be worked out before m_drag is cleared, because DraggedStepTimeAt looks up the start of
  // the block m_drag names.
  const int t = DraggedStepTimeAt(e->position().x(), e->modifiers());
  m_drag = -1;
  SetHover(EdgeAt(e->position().x()));
  // A drop where the block already ended changes nothing (a step time of
  // 130 stays 130, though it is drawn 120 long).
  const bool moved = BlockLengthMs(t) != BlockLengthMs(m_dragOriginal);
  // Called even when nothing moved, since the press began a preview that has to be ended.
  m_view->EndDrag(line, t, moved);
}

void CBlockLane::keyPressEvent(QKeyEvent* e) {
  // While an edge is held, keys other than Escape are swallowed, so that the selection, zoom or
  // step times cannot change under the drag. After Escape m_drag is -1, and the later button
  // release finds no drag to finish.
  if (m_drag >= 0) {
    if (e->key() == Qt::Key_Escape) {  // the drag is dropped, nothing changes
      const int line = m_drag;
      m_drag = -1;
      m_view->EndDrag(line, m_dragOriginal, false);
      SetHover(-1);
    }
    return;
  }
  if (m_view->Groups()->Key(e)) return;
  if (SharedKey(e)) return;
  const int n = m_view->Blocks().Count();
  const int sel = m_view->Selected();
  switch (e->key()) {
    // With nothing selected, Left begins at the last block and Right at the first; otherwise both
    // stop at the ends, so Right on row 9 of 0 to 9 stays there.
    case Qt::Key_Left: m_view->SelectBlock(sel < 0 ? n - 1 : std::max(0, sel - 1)); break;
    case Qt::Key_Right: m_view->SelectBlock(sel < 0 ? 0 : std::min(n - 1, sel + 1)); break;
    case Qt::Key_Home: m_view->SelectBlock(0); break;
    case Qt::Key_End: m_view->SelectBlock(n - 1); break;
    case Qt::Key_BracketLeft: m_view->NudgeSelected(-1); break;
    case Qt::Key_BracketRight: m_view->NudgeSelected(+1); break;
    case Qt::Key_E: {  // the eases of the selected block, at the block
      if (sel < 0 || sel >= n) return;
      const TimelineScale& s = m_view->Scale();
      // The block's start may be scrolled out of sight; clamping it to the lane keeps the menu at
      // the nearer edge.
      const QPoint at(int(std::clamp(s.X(double(m_view->Blocks().Start(sel))), 0.0, double(width()))), height() / 2);
      ShowEaseMenu(this, m_view, sel, mapToGlobal(at));
      break;
    }
    default: QWidget::keyPressEvent(e); return;
  }
}

// Tooltips are built on request from the block under the pointer. Over the strip of marks or
// beside the blocks an old tip is hidden and the event ignored, so no stale text remains.
bool CBlockLane::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return CTimelineLane::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const CTimelineBlocks& b = m_view->Blocks();
  const int i = help->pos().y() >= kMarkStrip ? b.BlockAt(qint64(std::floor(m_view->Scale().Ms(help->pos().x())))) : -1;
  if (i < 0) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  // Shows both the step time as stored and the length drawn for it, which can differ, as with 130
  // and 120.
  QString tip = Str::T(Str::kBlockTip)
                    .arg(i + 1)
                    .arg(SecondsText(b.Start(i)))
                    .arg(b.StepTime(i))
                    .arg(BlockLengthMs(b.StepTime(i)))
                    .arg(b.Row(i).totalTime);
  if (b.Row(i).tooFast) tip += Str::T(Str::kBlockTipTooFast);
  // This piece fills its own placeholders before it is appended, so its numbers cannot land in the
  // text before it.
  if (b.Row(i).limitLateMs > 0) tip += Str::T(Str::kBlockTipLimited).arg(b.Row(i).limitChannel).arg(b.Row(i).limitLateMs);
  tip += EaseTip(b.Row(i));
  QToolTip::showText(help->globalPos(), tip, this);
  return true;
}

// The menu is for the block under the pointer, which need not be the selected one. In the strip of
// marks, or where there is no block, no menu opens.
void CBlockLane::contextMenuEvent(QContextMenuEvent* e) {
  const int i = m_view->Blocks().BlockAt(qint64(std::floor(m_view->Scale().Ms(e->pos().x()))));
  if (i < 0 || e->pos().y() < kMarkStrip) return;
  ShowEaseMenu(this, m_view, i, e->globalPos());
}
