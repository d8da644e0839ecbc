/*
 * Holds one optional time range and keeps the band on the ruler, the clear button and the host in
 * step with it. Event filters on the ruler and the window turn drags and keys into ranges. Set is
 * the one path to the host; a drag in progress changes only m_range and redraws through Show. The
 * rows are not stored: Lines works them out from the current blocks when the band paints or its
 * words are needed, so an edit can change the rows covered while the range stays the same.
 */
#include "timeline/LoopRangeControl.h"

#include "res/StringsLoop.h"
#include "timeline/TimelineHost.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const QColor kLoopFill(0x2E, 0x9E, 0x44, 80);  // the rows that loop
const QColor kLoopEdge(0x2E, 0x9E, 0x44);
const QColor kLoopChosen(0x2E, 0x9E, 0x44, 35);  // the range as chosen, around the rows
const QColor kLoopEmpty(0xB7, 0x1C, 0x1C, 120);  // a range without a whole row
// A drag shorter than this (px) chooses nothing.
constexpr double kMinDragPx = 3;

// The band over the ruler: drawn over it, the pointer goes through to it.
class CLoopBand : public QWidget {
 public:
  CLoopBand(CLoopRangeControl* control, CTimelineView* view, QWidget* ruler)
      : QWidget(ruler), m_control(control), m_view(view) {
    // Presses and drags reach the ruler instead, where the control's event filter handles them and
    // answers the tooltip requests too.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const std::optional<LoopRange>& range = m_control->Range();
    if (!range) return;
    // The words follow the rows as they are laid out now (an edit moves them).
    const QString text = m_control->BandText();
    if (accessibleDescription() != text) {
      setAccessibleDescription(text);
      setToolTip(text);
    }
    QPainter p(this);
    const TimelineScale& s = m_view->Scale();
    const QRectF chosen(QPointF(std::round(s.X(double(range->fromMs))), 0.5),
                        QPointF(std::round(s.X(double(range->toMs))), height() - 0.5));
    const LoopLines lines = m_control->Lines();
    if (!lines.IsSet()) {
      p.fillRect(chosen, QBrush(kLoopEmpty, Qt::BDiagPattern));
      return;
    }
    const double x0 = std::round(s.X(double(lines.startMs))), x1 = std::round(s.X(double(lines.endMs)));
    p.fillRect(chosen, kLoopChosen);
    // At least 1 px wide, so rows that round to the same pixel at this zoom still show.
    p.fillRect(QRectF(x0, 0, std::max(1.0, x1 - x0), height()), kLoopFill);
    p.setPen(QPen(kLoopEdge, 2));
    // The 2 px pen is centred on its line, so the 1 px shift keeps the edges inside the rows: x0 =
    // 100 paints 100 to 102, x1 = 200 paints 198 to 200.
    p.drawLine(QPointF(x0 + 1, 0), QPointF(x0 + 1, height()));
    p.drawLine(QPointF(x1 - 1, 0), QPointF(x1 - 1, height()));
  }

 private:
  CLoopRangeControl* m_control;
  CTimelineView* m_view;
};

}  // namespace

CLoopRangeControl::CLoopRangeControl(QWidget* window, CTimelineView* view, CTimelineHost* host)
    : QObject(window), m_window(window), m_view(view), m_host(host), m_ruler(view->RulerLane()) {
  m_bar = new QWidget(window);
  auto* row = new QHBoxLayout(m_bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  m_mode = new QPushButton(m_bar);
  m_mode->setCheckable(true);
  m_clear = new QPushButton(m_bar);
  row->addWidget(m_mode);
  row->addWidget(m_clear);
  m_band = new CLoopBand(this, view, m_ruler);
  connect(m_mode, &QPushButton::toggled, this, [this](bool on) {
    m_ruler->setCursor(on ? Qt::SplitHCursor : Qt::ArrowCursor);
  });
  connect(m_clear, &QPushButton::clicked, this, [this] { Set(std::nullopt); });
  m_ruler->installEventFilter(this);
  window->installEventFilter(this);
  // Comes last because it ends in Show, which needs the band and both buttons.
  RetranslateUi();
}

void CLoopRangeControl::RetranslateUi() {
  m_mode->setText(Str::T(Str::kLoopButton));
  m_mode->setToolTip(Str::T(Str::kLoopButtonTip));
  m_mode->setAccessibleDescription(Str::T(Str::kLoopButtonTip));
  m_clear->setText(Str::T(Str::kLoopClear));
  m_clear->setToolTip(Str::T(Str::kLoopClearTip));
  m_clear->setAccessibleDescription(Str::T(Str::kLoopClearTip));
  m_band->setAccessibleName(Str::T(Str::kLoopBandName));
  Show();
}

// A range of no length, such as 500 to 500, counts as none. The host is told even when the range
// equals m_range: after a drag the moves have already stored the new range there without telling
// it.
void CLoopRangeControl::Set(std::optional<LoopRange> range) {
  if (range && range->toMs <= range->fromMs) range.reset();
  m_range = range;
  Show();
  if (m_host) m_host->SetLoopRange(range);
}

// Each call copies the step times of all blocks, and a paint makes two: one through BandText and
// one directly.
LoopLines CLoopRangeControl::Lines() const {
  if (!m_range) return {};
  const CTimelineBlocks& b = m_view->Blocks();
  std::vector<int> stepTimes(size_t(b.Count()));
  for (int i = 0; i < b.Count(); ++i) stepTimes[size_t(i)] = b.StepTime(i);
  return LinesInRange(stepTimes, *m_range);
}

void CLoopRangeControl::SetToSelection() {
  std::vector<int> lines = m_view->SelectedLines();
  if (m_view->Selected() >= 0) lines.push_back(m_view->Selected());
  const int count = m_view->Blocks().Count();
  // Start and End must get lines that exist: with 8 blocks, -1 and 8 are dropped here.
  lines.erase(std::remove_if(lines.begin(), lines.end(), [count](int l) { return l < 0 || l >= count; }), lines.end());
  if (lines.empty()) return;
  const auto [first, last] = std::minmax_element(lines.begin(), lines.end());
  Set(LoopRange{m_view->Blocks().Start(*first), m_view->Blocks().End(*last)});
}

QString CLoopRangeControl::BandText() const {
  if (!m_range) return {};
  const LoopLines lines = Lines();
  if (!lines.IsSet())
    return Str::T(Str::kLoopBandEmpty).arg(SecondsText(m_range->fromMs), SecondsText(m_range->toMs));
  return Str::T(Str::kLoopBandText)
      .arg(SecondsText(m_range->fromMs), SecondsText(m_range->toMs))
      .arg(lines.first + 1)
      .arg(lines.last + 1)
      .arg(SecondsText(lines.endMs), SecondsText(lines.startMs));
}

void CLoopRangeControl::Show() {
  m_band->setVisible(m_range.has_value());
  m_band->setGeometry(m_ruler->rect());
  const QString text = BandText();
  m_band->setAccessibleDescription(text);
  m_band->setToolTip(text);
  m_clear->setEnabled(m_range.has_value());
  // A new range may leave the band's size and visibility as they were, so the repaint has to be
  // asked for.
  m_band->update();
}

bool CLoopRangeControl::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_ruler) {
    switch (e->type()) {
      case QEvent::Resize: m_band->setGeometry(m_ruler->rect()); break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: return RulerMouse(static_cast<QMouseEvent*>(e));
      case QEvent::ToolTip: {
        // Over the band, the band's words.
        const auto* help = static_cast<QHelpEvent*>(e);
        // Both are in the ruler's coordinates, since the band is its child.
        if (!m_range || !m_band->geometry().contains(help->pos())) break;
        const double ms = m_view->Scale().Ms(help->pos().x());
        if (ms < double(m_range->fromMs) || ms > double(m_range->toMs)) break;
        QToolTip::showText(help->globalPos(), BandText(), m_ruler);
        return true;
      }
      default: break;
    }
    return false;
  }
  if (watched == m_window) {
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      // A key press that a focused child ignores also arrives here, so a child that uses L or
      // Escape itself comes first.
      return WindowKey(k->key(), k->modifiers());
    }
    if (e->type() == QEvent::LanguageChange) RetranslateUi();
    // A closed window shows no range, so none is left to play. (Closing,
    // not hiding: a window that goes with the program hides without closing.)
    if (e->type() == QEvent::Close && m_range) Set(std::nullopt);
  }
  return false;
}

// A drag on the ruler with Shift held (or with the mode on) chooses the
// range; a plain click still moves the media.
bool CLoopRangeControl::RulerMouse(QMouseEvent* e) {
  const double x = e->position().x();
  const qint64 ms = qint64(std::llround(m_view->Scale().Ms(x)));
  if (e->type() == QEvent::MouseButtonPress) {
    // Shift and the mode count only at the press; letting go of Shift halfway does not end the
    // drag. Returning false leaves the press to the ruler.
    if (e->button() != Qt::LeftButton || !((e->modifiers() & Qt::ShiftModifier) || m_mode->isChecked())) return false;
    m_dragging = true;
    m_dragFromMs = ms;
    m_dragFromX = x;
    // Escape, or a drag that ends too close to its start, goes back to this.
    m_beforeDrag = m_range;
    return true;
  }
  if (!m_dragging) return false;
  // Measured from the press, not from the last move: pressed at 200 and released at 202 is 2 px
  // and chooses nothing, even if the pointer went further in between.
  const bool moved = std::abs(x - m_dragFromX) >= kMinDragPx;
  if (e->type() == QEvent::MouseMove) {
    if (moved) {
      m_range = LoopBetween(m_dragFromMs, ms);  // shown while dragging, told at the end
      Show();
    }
    return true;
  }
  // Another button released during the drag is swallowed, and the drag goes on.
  if (e->button() != Qt::LeftButton) return true;
  m_dragging = false;
  // Set runs even when the old range is put back, because the moves may have left a previewed one
  // in m_range.
  Set(moved ? std::optional<LoopRange>(LoopBetween(m_dragFromMs, ms)) : m_beforeDrag);
  return true;
}

bool CLoopRangeControl::WindowKey(int key, Qt::KeyboardModifiers mods) {
  // Ctrl+L or Shift+Escape is left to the window.
  if (mods != Qt::NoModifier) return false;
  if (key == Qt::Key_L) {
    SetToSelection();
    return true;
  }
  if (key != Qt::Key_Escape) return false;
  // Tested before m_range, which may hold the preview: the check below would clear that instead of
  // restoring the earlier range. The moves and the release that follow then find no drag and pass
  // on to the ruler.
  if (m_dragging) {  // the drag is dropped; the range stays as it was
    m_dragging = false;
    Set(m_beforeDrag);
    return true;
  }
  if (!m_range) return false;  // nothing to clear: Escape closes the window
  Set(std::nullopt);
  return true;
}
