/*
 * Draws one lane per shown channel, a curve of position over time above the timeline's blocks, and
 * lets the operator drag or nudge a row's position in it. RowsChanged turns the view's rows and
 * the host's extra rows into a path per channel; Relayout picks the lanes to show, and painting
 * and hit testing read those two results. A drag lives in the m_drag fields alone and is laid over
 * the stored rows by BoardRows, so the host's rows change only on release, through ChangePosition.
 * Time scale and selected row belong to the shared view, while the current channel and vertical
 * scroll are kept here.
 */
#include "timeline/ChannelLanes.h"
#include "timeline/ColumnStrokes.h"

#include "app/UiSeam.h"
#include "res/StringsCurves.h"
#include "res/StringsSafety.h"
#include "res/StringsTimeline.h"
#include "timeline/EasedPath.h"
#include "timeline/TimelineHost.h"
#include "timeline/TimelineView.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kCurve(0x1F, 0x5F, 0xA8);
const QColor kTooFast(0xB7, 0x1C, 0x1C);  // as the blocks and the record list mark too-fast moves
const QColor kPoint(0x1F, 0x5F, 0xA8);
const QColor kDragged(0xF2, 0x9A, 0x1F);
const QColor kLaneA(0, 0, 0, 0);
// The tint follows the channel's index, not its place among the shown lanes, so two neighbours of
// equal parity look alike when the channels between them are hidden.
const QColor kLaneB(0, 0, 0, 14);

// A segment narrower than this is drawn with its pixel column's neighbours.
constexpr double kMinSegmentPx = 2;
// Points are drawn (and grabbed) where blocks are at least this wide.
constexpr double kMinPointPx = 8;
// The reach of a grab around a point, in pixels sideways; PointAt allows about twice as much up
// and down.
constexpr double kGripPx = 6;
// Shift: a pixel moves the point this fraction of what it does without.
constexpr double kFineFactor = 0.2;

}  // namespace

// Works without a host too: 16 channels, range 0 to 250, numbers for names and nothing saved. The
// per-channel vectors must have their size before SetSettings, because its Relayout already reads
// m_moves.
CChannelLanes::CChannelLanes(CTimelineView* view, CTimelineHost* host, QWidget* parent)
    : CTimelineLane(view, parent), m_host(host) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_caption = new QLabel(parent);
  m_caption->setBuddy(this);
  m_showButton = new QToolButton(parent);
  m_showButton->setPopupMode(QToolButton::InstantPopup);
  m_showButton->setMenu(new QMenu(m_showButton));
  m_inUse = new QCheckBox(parent);
  m_height = new QSpinBox(parent);
  m_height->setRange(kMinLaneHeight, kMaxLaneHeight);
  // With tracking off a typed height takes effect when the entry is finished, so half-typed
  // numbers are neither laid out nor written to the settings.
  m_height->setKeyboardTracking(false);
  m_scroll = new QScrollBar(Qt::Vertical, parent);
  if (m_host) m_settings = ReadLaneSettings(m_host->ConfigPath());
  // Whole boards of 16 channels only: a host that reports 40 gets 40 / 16 * 16 = 32 lanes, one
  // that reports fewer than 16 still gets 16.
  m_count = std::clamp(m_host ? m_host->ChannelCount() : 16, 16, kMaxLaneChannels) / 16 * 16;
  m_paths.resize(size_t(m_count));
  m_moves.resize(size_t(m_count));
  m_ranges.resize(size_t(m_count), {0, 250});
  for (int k = 0; k < m_count; ++k) {
    QAction* a = m_showButton->menu()->addAction(QString());
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [this, k](bool on) {
      if (m_settings.shown[size_t(k)] == on) return;
      m_settings.shown[size_t(k)] = on;
      Relayout();
      SaveSettings();
    });
  }
  connect(m_inUse, &QCheckBox::toggled, this, [this](bool on) {
    if (m_settings.onlyInUse == on) return;
    m_settings.onlyInUse = on;
    Relayout();
    SaveSettings();
  });
  connect(m_height, &QSpinBox::valueChanged, this, [this](int px) {
    if (m_settings.laneHeight == px) return;
    m_settings.laneHeight = px;
    Relayout();
    SaveSettings();
  });
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) { SetOffset(v); });
  // SetSettings puts the stored values into the controls with their signals blocked, so opening
  // the window does not write the settings back. RowsChanged then fills in the paths, which are
  // empty until here.
  SetSettings(m_settings);
  RowsChanged();
}

// Takes one row of the grid: controls in column 0, lanes in column 1, scroll bar in column 2. The
// controls move to a side widget of their own, so that they stack and keep their height together.
void CChannelLanes::AddTo(QGridLayout* grid, int row) {
  auto* side = new QWidget(parentWidget());
  auto* box = new QVBoxLayout(side);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  for (QWidget* w : std::initializer_list<QWidget*>{m_caption, m_showButton, m_inUse, m_height}) {
    w->setParent(side);
    box->addWidget(w);
  }
  box->addStretch(1);
  side->setMinimumHeight(side->sizeHint().height());  // squeezed, the lanes give way, not their controls
  grid->addWidget(side, row, 0);
  grid->addWidget(this, row, 1);
  grid->addWidget(m_scroll, row, 2);
  grid->setRowStretch(row, 2);
}

void CChannelLanes::RetranslateUi() {
  m_caption->setText(Str::T(Str::kLanesCaption));
  m_showButton->setText(Str::T(Str::kLanesShowButton));
  m_showButton->setAccessibleName(Str::T(Str::kLanesShowName));
  m_showButton->setToolTip(Str::T(Str::kLanesShowName));
  m_inUse->setText(Str::T(Str::kLanesInUseBox));
  m_inUse->setToolTip(Str::T(Str::kLanesInUseTip));
  m_inUse->setAccessibleDescription(Str::T(Str::kLanesInUseTip));
  m_height->setSuffix(Str::T(Str::kLanesPxSuffix));
  m_height->setAccessibleName(Str::T(Str::kLanesHeightName));
  m_height->setToolTip(Str::T(Str::kLanesHeightName));
  // The caption carries a keyboard mnemonic that a screen reader should not speak: a trailing
  // "(&C)" goes as a whole, otherwise just the ampersand.
  m_scroll->setAccessibleName(Str::T(Str::kLanesCaption).remove(QStringLiteral("(&C)")).remove(u'&'));
  setAccessibleDescription(Str::T(Str::kLanesMeaning));
  const QList<QAction*> actions = m_showButton->menu()->actions();
  for (int k = 0; k < m_count && k < actions.size(); ++k)
    actions[k]->setText(m_host ? m_host->ChannelName(k) : QString::number(k + 1));
  UpdateAccessible();
  update();
}

// ---- Content -------------------------------------------------------------------

int CChannelLanes::Value(int line, int k) const {
  // Channels 0 to 15 come from the view's rows, higher ones from the copy of the host's extra
  // rows: k = 20 is entry 4 there. A line outside the rows or a negative channel gives 0, a
  // channel the extra rows do not hold gives the centre, 125.
  const CTimelineBlocks& b = m_view->Blocks();
  if (line < 0 || line >= b.Count() || k < 0) return 0;
  if (k < 16) return b.Row(line).pose[size_t(k)];
  const size_t i = size_t(k - 16);
  return size_t(line) < m_extraRows.size() && i < m_extraRows[size_t(line)].size() ? m_extraRows[size_t(line)][i] : 125;
}

// One board's rows as the path functions take them, with channels numbered 0 to 15 within the
// board.
std::vector<BoardPath::Row> CChannelLanes::BoardRows(int board) const {
  const CTimelineBlocks& b = m_view->Blocks();
  std::vector<BoardPath::Row> rows(size_t(b.Count()));
  for (int i = 0; i < b.Count(); ++i) {
    rows[size_t(i)].stepTime = b.StepTime(i);
    for (int c = 0; c < 16; ++c) rows[size_t(i)].pose[size_t(c)] = Value(i, 16 * board + c);
  }
  // The dragged point replaces the stored position here, so every path built from these rows shows
  // the drag before anything is changed.
  if (m_dragLine >= 0 && m_dragLine < b.Count() && m_dragChannel / 16 == board)
    rows[size_t(m_dragLine)].pose[size_t(m_dragChannel % 16)] = m_dragValue;
  return rows;
}

// To be called whenever rows, limits or ranges may have changed. The extra rows are fetched first
// because BoardRows reads them through Value, the limits before PathOf uses them, and Relayout
// comes last because the "in use" filter needs the new m_moves.
void CChannelLanes::RowsChanged() {
  m_extraRows = m_host && m_count > 16 ? m_host->ExtraRows() : std::vector<std::vector<int>>{};
  Pose before;
  before.fill(125);  // the board at start-up, as the marks and the data file take it
  m_limits = m_host ? m_host->SpeedLimits() : SpeedLimit::Limits{};
  for (int board = 0; board < m_count / 16; ++board) {
    const std::vector<BoardPath::Row> rows = BoardRows(board);
    // Baked once per board and shared by its 16 channels.
    const BakeResult baked = BakeBlocks(before, rows, m_view->Blocks());  // eased rows as the board gets them
    for (int k = 16 * board; k < 16 * (board + 1); ++k) {
      m_paths[size_t(k)] = PathOf(before, rows, baked, k);
      m_moves[size_t(k)] = ChannelMoves(rows, k % 16);
      m_ranges[size_t(k)] = m_host ? m_host->ChannelRange(k) : std::pair<int, int>{0, 250};
    }
  }
  // A drag whose row has gone ends here; m_dragLine alone says whether a drag is under way.
  if (m_dragLine >= m_view->Blocks().Count()) m_dragLine = -1;
  Relayout();
}

// k counts over all boards, while BakedChannelPath wants the channel within its board: k = 20
// becomes 4 of the second board. The speed limits are looked up for the first 16 channels only,
// and the k < 16 test has to stay ahead of that lookup.
std::vector<PathSegment> CChannelLanes::PathOf(const Pose& before, const std::vector<BoardPath::Row>& rows,
                                               const BakeResult& baked, int k) const {
  // A limited channel moves at its limit's class whatever a row asks: its
  // rows' own moves are what the limit slows (an eased row's sub-moves are
  // drawn as the one move of the row). `rows` are its board's.
  if (k < 16 && SpeedLimit::LimitClass(m_limits[size_t(k)]) != BoardPath::kNoRateClass)
    return LimitedChannelPath(before, rows, k, m_limits[size_t(k)]);
  return BakedChannelPath(before, rows, baked, k % 16);
}

// Brings settings and controls into line without saving: with the signals blocked, the handlers
// that call SaveSettings do not run. The height is clamped because ChannelAtY divides by it.
void CChannelLanes::SetSettings(const LaneSettings& s) {
  m_settings = s;
  m_settings.laneHeight = std::clamp(s.laneHeight, kMinLaneHeight, kMaxLaneHeight);
  const QList<QAction*> actions = m_showButton->menu()->actions();
  for (int k = 0; k < m_count && k < actions.size(); ++k) {
    const QSignalBlocker block(actions[k]);
    actions[k]->setChecked(m_settings.shown[size_t(k)]);
  }
  {
    const QSignalBlocker a(m_inUse), b(m_height);
    m_inUse->setChecked(m_settings.onlyInUse);
    m_height->setValue(m_settings.laneHeight);
  }
  Relayout();
}

// WriteLaneSettings answers with the reason of a failure, an empty string when it succeeded. After
// a failure the settings still hold for this window.
void CChannelLanes::SaveSettings() {
  if (!m_host) return;
  const QString why = WriteLaneSettings(m_host->ConfigPath(), m_settings, m_count);
  if (!why.isEmpty()) Ui().MessageBox(this, Str::T(Str::kLanesNotSaved).arg(why), MsgButtons::Ok, MsgIcon::Warning);
}

// Chooses the lanes and fits the scroll range to them. A channel being previewed is shown even
// when it is switched off or does not move. With 20 lanes of 40 px in a 300 px widget the range
// ends at 800 - 300 = 500, and an offset of 700 left from before is pulled back to 500.
void CChannelLanes::Relayout() {
  m_shown.clear();
  for (int k = 0; k < m_count; ++k)
    if ((m_settings.shown[size_t(k)] && (!m_settings.onlyInUse || m_moves[size_t(k)])) || k == m_preview.channel)
      m_shown.push_back(k);
  // The current channel is one of the shown lanes, or -1 when there are none; a hidden one gives
  // way to the first lane.
  if (m_current >= 0 && std::find(m_shown.begin(), m_shown.end(), m_current) == m_shown.end()) m_current = -1;
  if (m_current < 0 && !m_shown.empty()) m_current = m_shown.front();
  const int content = int(m_shown.size()) * m_settings.laneHeight;
  // A new range can shift the bar's value and so call SetOffset in the middle of this; the offset
  // is clamped and set explicitly below instead.
  const QSignalBlocker block(m_scroll);
  m_scroll->setRange(0, std::max(0, content - height()));
  m_scroll->setPageStep(std::max(1, height()));
  m_scroll->setSingleStep(std::max(1, m_settings.laneHeight));
  m_offset = std::clamp(m_offset, 0, m_scroll->maximum());
  m_scroll->setValue(m_offset);
  updateGeometry();
  UpdateAccessible();
  update();
}

// Reached from the scroll bar and from the wheel. The bar's signal is blocked while its value is
// set, so the two do not call each other.
void CChannelLanes::SetOffset(int px) {
  px = std::clamp(px, 0, m_scroll->maximum());
  if (px == m_offset) return;
  m_offset = px;
  const QSignalBlocker block(m_scroll);
  m_scroll->setValue(px);
  update();
}

// The scroll range and the page step depend on the height.
void CChannelLanes::resizeEvent(QResizeEvent* e) {
  CTimelineLane::resizeEvent(e);
  Relayout();
}

QSize CChannelLanes::sizeHint() const {
  return {400, std::clamp(int(m_shown.size()) * m_settings.laneHeight, kMinLaneHeight, 4 * kDefaultLaneHeight)};
}

// At most 24 px however tall the lanes are, so a low window can squeeze this widget; the lanes
// then scroll.
QSize CChannelLanes::minimumSizeHint() const { return {100, std::min(24, std::max(kMinLaneHeight, m_settings.laneHeight))}; }

// ---- Geometry ------------------------------------------------------------------

int CChannelLanes::LaneTop(int k) const {
  const auto it = std::find(m_shown.begin(), m_shown.end(), k);
  if (it == m_shown.end()) return -1;
  // Widget coordinates: with lanes of 40 px and an offset of 50 the third lane starts at 80 - 50 =
  // 30, and a lane partly scrolled out has a negative top.
  return int(it - m_shown.begin()) * m_settings.laneHeight - m_offset;
}

int CChannelLanes::ChannelAtY(double y) const {
  if (y < 0) return -1;
  // The inverse of LaneTop: y = 35 with an offset of 50 and lanes of 40 px is 85 / 40, lane 2, the
  // third one shown.
  const int lane = int(std::floor((y + m_offset) / m_settings.laneHeight));
  return lane >= 0 && lane < int(m_shown.size()) ? m_shown[size_t(lane)] : -1;
}

// Maps a position into its lane with the channel's upper bound at the top. In a lane of 43 px with
// range 0 to 250, 40 px are usable, so 125 lies 1 + 20 = 21 px below the lane's top. Positions
// outside the range are drawn at its edge, and an empty range counts as 1 wide to avoid dividing
// by zero.
double CChannelLanes::Y(int k, double pos) const {
  const auto [lo, hi] = m_ranges[size_t(k)];
  const double h = m_settings.laneHeight;
  const double span = hi > lo ? double(hi - lo) : 1.0;
  const double inner = std::max(1.0, h - 3);
  const double f = std::clamp((pos - lo) / span, 0.0, 1.0);
  return LaneTop(k) + 1 + inner * (1 - f);
}

// Finds the row whose end point lies nearest to the pointer, or -1. The index into the path serves
// as the row's line, so a path must hold one segment per row, in time order.
int CChannelLanes::PointAt(int k, double x, double y) const {
  const std::vector<PathSegment>& path = m_paths[size_t(k)];
  if (path.empty() || LaneTop(k) < -m_settings.laneHeight) return -1;
  const TimelineScale& s = m_view->Scale();
  const double ms = s.Ms(x);
  // Starts at the first segment that ends within the grip to the left, so long sequences are not
  // walked from the beginning.
  auto it = std::lower_bound(path.begin(), path.end(), ms - kGripPx * s.msPerPx,
                             [](const PathSegment& seg, double t) { return double(seg.endMs) < t; });
  int best = -1;
  double bestDistance = kGripPx + 0.5;
  for (; it != path.end() && double(it->endMs) <= ms + kGripPx * s.msPerPx; ++it) {
    if (s.X(double(it->endMs)) - s.X(double(it->startMs)) < kMinPointPx) continue;
    const double dx = s.X(double(it->endMs)) - x;
    const double dy = Y(k, it->target) - y;
    // The larger of the two distances counts: 3 px sideways and 8 px up gives max(3, 4) = 4,
    // within the grip.
    const double d = std::max(std::abs(dx), std::abs(dy) / 2);  // a lane is short: be lenient up and down
    if (d < bestDistance) {
      best = int(it - path.begin());
      bestDistance = d;
    }
  }
  return best;
}

// ---- Drawing -------------------------------------------------------------------

void CChannelLanes::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  DrawGrid(p);
  const int h = m_settings.laneHeight;
  for (size_t i = 0; i < m_shown.size(); ++i) {
    const int top = int(i) * h - m_offset;
    if (top + h <= 0) continue;
    if (top >= height()) break;
    DrawLane(p, m_shown[i], top);
  }
  DrawPlayhead(p);
  DrawFocus(p);
}

// Collects the strokes into lists first and draws them by colour afterwards, so the pen changes
// once per list and too-fast moves lie over the plain ones. Wide segments become lines, those
// under kMinSegmentPx are merged by pixel column.
void CChannelLanes::DrawLane(QPainter& p, int k, int top) const {
  const int h = m_settings.laneHeight;
  const bool current = k == m_current && hasFocus();
  p.fillRect(QRect(0, top, width(), h), current ? palette().color(QPalette::AlternateBase) : ((k % 2) ? kLaneB : kLaneA));
  p.setPen(QPen(palette().color(QPalette::Mid), 1));
  p.drawLine(0, top + h - 1, width(), top + h - 1);
  const std::vector<PathSegment>& path = m_paths[size_t(k)];
  const TimelineScale& s = m_view->Scale();
  std::vector<QLineF> plain, fast, columns, fastColumns;
  std::vector<QPointF> points;
  // Skips the segments that end at or before the left edge; one that began earlier but reaches
  // into view is kept.
  auto it = std::lower_bound(path.begin(), path.end(), s.leftMs,
                             [](const PathSegment& seg, double t) { return double(seg.endMs) <= t; });
  const int w = width();
  while (it != path.end()) {
    const double x0 = s.X(double(it->startMs)), x1 = s.X(double(it->endMs));
    if (x0 >= w) break;
    if (x1 - x0 >= kMinSegmentPx) {
      // The move, then level: from where it stands toward the target until it
      // arrives; an eased row so for each of its sub-moves.
      const PathSegment* m0 = it->sub.empty() ? &*it : it->sub.data();
      // Without sub-moves m0 points at the segment itself, and the max of 1 makes the loop run
      // once over it.
      for (const PathSegment* m = m0; m != m0 + std::max<size_t>(1, it->sub.size()); ++m) {
        // A move that arrives within its time slopes to its target and then runs level: from 0 to
        // 500 ms with arrival at 300, the slope ends at 300. With arrival at 700 it is cut at 500,
        // at the position reached by then (endAt), and the level part has no length.
        const double xa = s.X(std::min(m->arriveMs, double(m->endMs)));
        const double ya = Y(k, m->arriveMs <= double(m->endMs) ? double(m->target) : m->endAt);
        (m->tooFast ? fast : plain).emplace_back(s.X(double(m->startMs)), Y(k, m->from), xa, ya);
        plain.emplace_back(xa, ya, s.X(double(m->endMs)), Y(k, m->endAt));
      }
      if (x1 - x0 >= kMinPointPx && h >= 8) points.emplace_back(x1, Y(k, it->target));
      ++it;
      continue;
    }
    // Segments within one pixel column: one stroke over the positions they pass.
    const int column = int(std::floor(x0));
    const double columnEndMs = s.Ms(column + 1);
    // The lowest and highest position met in this column. Y grows downward, so the stroke runs
    // from hi to lo, and the added 0.01 keeps it from having no length where the position stands
    // still.
    double lo = it->from, hi = it->from;
    bool tooFast = false;
    for (; it != path.end() && double(it->startMs) < columnEndMs; ++it) {
      // The path within a segment runs between its start and its target.
      const double a = it->from, b = it->target;
      lo = std::min(lo, std::min(a, b));
      hi = std::max(hi, std::max(a, b));
      // One too-fast segment is enough to colour the whole column, so it stays visible when zoomed
      // far out.
      tooFast |= it->tooFast;
    }
    (tooFast ? fastColumns : columns).emplace_back(column + 0.5, Y(k, hi), column + 0.5, Y(k, lo) + 0.01);
  }
  p.setPen(QPen(kCurve, 1.5));
  p.drawLines(plain.data(), int(plain.size()));
  p.setPen(QPen(kTooFast, 2.5));
  p.drawLines(fast.data(), int(fast.size()));
  // Pixel columns of many segments: runs of pixels, the cheapest the painter draws.
  FillColumns(p, columns, kCurve);
  FillColumns(p, fastColumns, kTooFast);
  p.setPen(Qt::NoPen);
  p.setBrush(kPoint);
  for (const QPointF& pt : points) p.drawRect(QRectF(pt.x() - 2, pt.y() - 2, 4, 4));
  if (m_dragChannel == k && m_dragLine >= 0 && m_dragLine < int(path.size())) {
    p.setBrush(kDragged);
    const QPointF pt(s.X(double(path[size_t(m_dragLine)].endMs)), Y(k, m_dragValue));
    p.drawEllipse(pt, 4, 4);
  }
  if (k == m_preview.channel) DrawLanePreview(p, m_preview, s, w, [&](double pos) { return Y(k, pos); });
  const QFontMetrics fm = fontMetrics();
  // Lanes lower than a line of text go unnamed, as the name would run into the next lane.
  if (h >= fm.height()) {
    const QString name = m_host ? m_host->ChannelName(k) : QString::number(k + 1);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(4, top, w - 8, h), Qt::AlignLeft | Qt::AlignTop, name);
  }
}

// ---- The operator ---------------------------------------------------------------

int CChannelLanes::DraggedValue(double y, Qt::KeyboardModifiers mods) const {
  // The value follows the distance from the press, so grabbing a point slightly off its centre
  // does not make it jump. With range 0 to 250 and a lane of 53 px a pixel is worth 250 / 50 = 5:
  // 10 px up adds 50, with Shift 10. Pressing Shift during the drag rescales the whole distance so
  // far.
  const auto [lo, hi] = m_ranges[size_t(m_dragChannel)];
  const double perPx = double(std::max(1, hi - lo)) / std::max(1.0, m_settings.laneHeight - 3.0);
  const double factor = mods & Qt::ShiftModifier ? kFineFactor : 1.0;
  const double v = m_dragStartValue + (m_dragStartY - y) * perPx * factor;
  return std::clamp(int(std::lround(v)), std::min(lo, hi), std::max(lo, hi));
}

// Shows the drag without touching the stored rows: only the dragged channel's path is rebuilt, and
// the host is told the position to follow. m_dragValue has to be set before BoardRows, which reads
// it.
void CChannelLanes::PreviewDrag(int value) {
  if (value == m_dragValue) return;
  m_dragValue = value;
  const std::vector<BoardPath::Row> rows = BoardRows(m_dragChannel / 16);
  Pose before;
  before.fill(125);
  m_paths[size_t(m_dragChannel)] = PathOf(before, rows, BakeBlocks(before, rows, m_view->Blocks()), m_dragChannel);
  if (m_host) m_host->FollowPosition(m_dragChannel, value);
  UpdateAccessible();
  update();
}

void CChannelLanes::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPointF at = e->position();
  const int k = ChannelAtY(at.y());
  if (k < 0) return;
  m_current = k;
  const int line = PointAt(k, at.x(), at.y());
  if (line >= 0) {
    m_view->SelectBlock(line);
    m_dragLine = line;
    m_dragChannel = k;
    m_dragStartY = at.y();
    // Both start equal, so a press and release without movement changes nothing.
    m_dragStartValue = m_dragValue = Value(line, k);
    update();
    UpdateAccessible();
    return;
  }
  const int block = m_view->Blocks().BlockAt(qint64(std::floor(m_view->Scale().Ms(at.x()))));
  if (block >= 0) m_view->SelectBlock(block);
  UpdateAccessible();
  update();
}

void CChannelLanes::mouseMoveEvent(QMouseEvent* e) {
  if (m_dragLine >= 0) {
    PreviewDrag(DraggedValue(e->position().y(), e->modifiers()));
    return;
  }
  const int k = ChannelAtY(e->position().y());
  setCursor(k >= 0 && PointAt(k, e->position().x(), e->position().y()) >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void CChannelLanes::mouseReleaseEvent(QMouseEvent* e) {
  if (m_dragLine < 0 || e->button() != Qt::LeftButton) return;
  PreviewDrag(DraggedValue(e->position().y(), e->modifiers()));
  // The drag is copied and cleared before the change, so that BoardRows reads the stored rows
  // again. RowsChanged runs even when the value came back to where it started, to replace the
  // previewed path.
  const int line = m_dragLine, k = m_dragChannel, value = m_dragValue, original = m_dragStartValue;
  m_dragLine = m_dragChannel = -1;
  // One change for the whole drag: one step of the edit history.
  if (value != original && m_host) m_host->ChangePosition(line, k, value);
  RowsChanged();
}

// Changes the selected row's position in the current lane, kept within the channel's range: 248 +
// 10 becomes 250, and a further step does nothing, so no change without effect reaches the host.
void CChannelLanes::Nudge(int by) {
  const int line = m_view->Selected();
  if (line < 0 || m_current < 0 || !m_host) return;
  const auto [lo, hi] = m_ranges[size_t(m_current)];
  const int now = Value(line, m_current);
  const int value = std::clamp(now + by, std::min(lo, hi), std::max(lo, hi));
  if (value != now) m_host->ChangePosition(line, m_current, value);
}

void CChannelLanes::keyPressEvent(QKeyEvent* e) {
  if (m_dragLine >= 0) {
    if (e->key() == Qt::Key_Escape) {  // the drag is dropped, nothing changes
      m_dragLine = m_dragChannel = -1;
      // Sends the follower back to the position before the drag. m_dragChannel is already cleared,
      // so m_current, set to the same channel by the press, stands in for it.
      if (m_host && m_current >= 0) m_host->FollowPosition(m_current, m_dragStartValue);
      RowsChanged();
    }
    // Other keys are swallowed during a drag, so the selection and the current lane cannot be
    // moved by them under the pointer.
    return;
  }
  if (SharedKey(e)) return;
  const auto here = std::find(m_shown.begin(), m_shown.end(), m_current);
  const int lane = here == m_shown.end() ? -1 : int(here - m_shown.begin());
  const int n = m_view->Blocks().Count();
  const int sel = m_view->Selected();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const int amount = e->modifiers() & Qt::ShiftModifier ? 10 : 1;
  switch (e->key()) {
    case Qt::Key_Up:
      if (ctrl) Nudge(amount);
      else if (lane > 0) m_current = m_shown[size_t(lane - 1)];
      break;
    case Qt::Key_Down:
      if (ctrl) Nudge(-amount);
      else if (lane >= 0 && lane + 1 < int(m_shown.size())) m_current = m_shown[size_t(lane + 1)];
      break;
    // With no row selected, Left begins at the last row and Right at the first; both stop at the
    // ends.
    case Qt::Key_Left: m_view->SelectBlock(sel < 0 ? n - 1 : std::max(0, sel - 1)); break;
    case Qt::Key_Right: m_view->SelectBlock(sel < 0 ? 0 : std::min(n - 1, sel + 1)); break;
    default: QWidget::keyPressEvent(e); return;
  }
  ShowLane(m_current);
  UpdateAccessible();
  update();
}

void CChannelLanes::wheelEvent(QWheelEvent* e) {
  // Up and down among the lanes when they overflow; Ctrl zooms and Shift
  // scrolls in time, as on the other lanes.
  if (!(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && m_scroll->maximum() > 0) {
    // A wheel notch reports 120 and moves by one lane, or by 12 px when the lanes are lower than
    // that.
    SetOffset(m_offset - e->angleDelta().y() / 120 * std::max(m_settings.laneHeight, 12));
    e->accept();
    return;
  }
  CTimelineLane::wheelEvent(e);
}

// Puts channel, row and position into the widget's accessible name, since the painted curves say
// nothing to a screen reader. During a drag it names the dragged row and its previewed value
// instead of the selected row's.
void CChannelLanes::UpdateAccessible() {
  QString name;
  if (m_current < 0) {
    name = Str::T(Str::kLanesNameNone);
  } else {
    const QString channel = m_host ? m_host->ChannelName(m_current) : QString::number(m_current + 1);
    const int line = m_dragLine >= 0 ? m_dragLine : m_view->Selected();
    if (line >= 0 && line < m_view->Blocks().Count())
      name = Str::T(Str::kLanesName)
                 .arg(channel)
                 .arg(line + 1)
                 .arg(m_dragLine >= 0 ? m_dragValue : Value(line, m_current));
    else
      name = Str::T(Str::kLanesNameNoRow).arg(channel);
  }
  // Set only when the text differs, so repeated calls do not announce the same name again.
  if (accessibleName() != name) setAccessibleName(name);
}

// Builds the tooltip from the segment under the pointer, found by lane and block; outside both, a
// tip still showing is hidden.
bool CChannelLanes::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return CTimelineLane::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const int k = ChannelAtY(help->pos().y());
  const int i = k < 0 ? -1 : m_view->Blocks().BlockAt(qint64(std::floor(m_view->Scale().Ms(help->pos().x()))));
  if (i < 0) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  const PathSegment& seg = m_paths[size_t(k)][size_t(i)];
  QString tip = Str::T(Str::kLaneTip).arg(m_host ? m_host->ChannelName(k) : QString::number(k + 1)).arg(i + 1).arg(seg.target);
  if (seg.tooFast) tip += Str::T(Str::kBlockTipTooFast);
  if (seg.lateMs > 0 && k < 16) tip += Str::T(Str::kLaneTipLimited).arg(*m_limits[size_t(k)]).arg(seg.lateMs);
  QToolTip::showText(help->globalPos(), tip, this);
  return true;
}
