#include "timeline/TimelineView.h"

#include "res/StringsEase.h"
#include "res/StringsSafety.h"
#include "res/StringsTimeline.h"
#include "timeline/ChannelLanes.h"
#include "timeline/GroupGestures.h"
#include "timeline/EaseMenu.h"
#include "timeline/TimelineHost.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineRows.h"
#include "timeline/WavePeaks.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
// While following, the playhead is kept between these fractions of the width.
constexpr double kFollowFrom = 0.1;
constexpr double kFollowTo = 0.9;
// Past the end of the content, room to grab the last block's edge.
constexpr qint64 kContentTailMs = 1000;

}  // namespace

CTimelineView::CTimelineView(CTimelineHost* host, QWidget* parent) : QWidget(parent), m_host(host) {
  m_ruler = new CRulerLane(this, this);
  m_wave = new CWaveLane(this, this);
  m_groups = new CGroupGestures(this, host);
  m_lane = new CBlockLane(this, this);
  m_scroll = new QScrollBar(Qt::Horizontal, this);
  m_rulerCaption = new QLabel(this);
  m_waveCaption = new QLabel(this);
  m_blocksCaption = new QLabel(this);
  m_waveCaption->setBuddy(m_wave);
  m_blocksCaption->setBuddy(m_lane);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  grid->addWidget(m_rulerCaption, 0, 0);
  grid->addWidget(m_ruler, 0, 1);
  grid->addWidget(m_waveCaption, 1, 0);
  grid->addWidget(m_wave, 1, 1);
  grid->addWidget(m_blocksCaption, 2, 0);
  grid->addWidget(m_lane, 2, 1);
  m_channels = new CChannelLanes(this, host, this);
  m_channels->AddTo(grid, 3);
  grid->addWidget(m_scroll, 4, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  connect(m_scroll, &QScrollBar::valueChanged, this, &CTimelineView::OnScrollBar);
  setFocusProxy(m_lane);
  // Comes last because it writes to the captions, lanes and helpers created above.
  RetranslateUi();
}

void CTimelineView::RetranslateUi() {
  m_rulerCaption->setText(Str::T(Str::kRulerCaption));
  m_waveCaption->setText(Str::T(Str::kWaveCaption));
  m_blocksCaption->setText(Str::T(Str::kBlocksCaption));
  m_ruler->setAccessibleName(Str::T(Str::kRulerName));
  m_wave->setAccessibleDescription(Str::T(Str::kWaveMeaning));
  m_lane->setAccessibleDescription(Str::T(Str::kBlocksMeaning) + Str::T(Str::kEaseKeyMeaning));
  SetMediaName(m_host ? m_host->MediaPath() : QString());
  m_channels->RetranslateUi();
  m_groups->RetranslateUi();
  UpdateAccessible();
}

// At least 1, so that the scale is never worked out for a lane without width, as before the first
// layout.
int CTimelineView::LaneWidth() const { return std::max(1, m_lane->width()); }

// The playhead counts too, so it can be scrolled to even past the last block and the media. The
// tail is taken off the minimum and added again, so an empty timeline is 9000 + 1000 = 10000 ms
// long.
qint64 CTimelineView::ContentMs() const {
  return std::max({m_blocks.TotalEnd(), m_mediaMs, m_blocks.LatestTotalTime(), m_playhead.value_or(0),
                   kMinContentMs - kContentTailMs}) +
         kContentTailMs;
}

// ---- What is shown ----------------------------------------------------------

void CTimelineView::SetRows(std::vector<TimelineRow> rows) {
  if (m_host) MarkLimitedRows(rows, m_host->SpeedLimits());  // "限速" on the blocks
  m_blocks.SetRows(std::move(rows));
  if (m_dragLine >= m_blocks.Count()) m_dragLine = -1;
  if (m_selected >= m_blocks.Count()) m_selected = -1;
  m_channels->RowsChanged();
  Changed();
  UpdateAccessible();
}

void CTimelineView::SetSelected(int line) {
  if (line >= m_blocks.Count()) line = -1;
  if (line == m_selected) return;
  m_selected = line;
  // While something plays the view follows that instead; during a drag it
  // holds still.
  if (line >= 0 && m_sending < 0 && !m_playing && !m_holdScale) Reveal(m_blocks.Start(line), m_blocks.End(line));
  RepaintLanes();
  UpdateAccessible();
}

void CTimelineView::SetSelectedLines(std::vector<int> lines) {
  // Sorted for the comparison here and for the binary search in AnySelectedIn.
  std::sort(lines.begin(), lines.end());
  if (lines == m_selectedLines) return;
  m_selectedLines = std::move(lines);
  m_groups->SelectionChanged();
  m_lane->update();
}

bool CTimelineView::AnySelectedIn(int from, int to) const {
  const auto it = std::lower_bound(m_selectedLines.begin(), m_selectedLines.end(), from);
  return it != m_selectedLines.end() && *it < to;
}

void CTimelineView::SetSendingRow(int line) {
  if (line == m_sending) return;
  m_sending = line;
  // Without music, the view follows the row being sent.
  if (line >= 0 && line < m_blocks.Count() && m_follow && !m_playhead)
    Reveal(m_blocks.Start(line), m_blocks.End(line));
  m_lane->update();
  emit SelectionTextChanged(SelectionText());
}

void CTimelineView::SetPlayhead(std::optional<qint64> ms, bool playing) {
  if (playing && !m_playing) m_follow = true;  // a new play follows again
  // Stored before the early return, so that a stop at an unchanged time still registers.
  m_playing = playing;
  if (ms == m_playhead) return;
  const std::optional<qint64> before = m_playhead;
  m_playhead = ms;
  if (ms && playing && m_follow) {
    const double x = m_scale.X(double(*ms));
    const int w = LaneWidth();
    // The view jumps instead of gliding: in a lane 1000 px wide, a playhead past 900 px is put
    // back at 100 px. Between jumps the axis stands still and narrow strips are enough to repaint.
    if (x < 0 || x > w * kFollowTo) {
      TimelineScale s = m_scale;
      s.leftMs = double(*ms) - w * kFollowFrom * s.msPerPx;
      SetScale(s);
      return;
    }
  }
  // Only the columns of the old and the new playhead change.
  for (CTimelineLane* lane : {static_cast<CTimelineLane*>(m_ruler), static_cast<CTimelineLane*>(m_wave),
                              static_cast<CTimelineLane*>(m_lane), static_cast<CTimelineLane*>(m_channels)}) {
    // Each strip is 5 px wide: a playhead at x 100.6 repaints columns 98 to 102. One drawn wider
    // than that would leave traces behind.
    for (const std::optional<qint64>& at : {before, m_playhead})
      if (at) lane->update(QRect(int(std::floor(m_scale.X(double(*at)))) - 2, 0, 5, lane->height()));
  }
}

// Keeps the pointer, not a copy, so the peaks must outlive their use here. After adding to them,
// call WaveGrew.
void CTimelineView::SetWave(const std::vector<quint16>* peaks, const QString& note) {
  m_peaks = peaks;
  m_waveNote = note;
  WaveGrew();
}

void CTimelineView::WaveGrew() {
  // Only ever raises the length. SetMediaLength can lower it, but not below what the peaks cover.
  if (m_peaks) m_mediaMs = std::max(m_mediaMs, qint64(m_peaks->size()) * kPeakWindowMs);
  Changed();
}

void CTimelineView::SetMediaLength(qint64 ms) {
  ms = std::max<qint64>(ms, m_peaks ? qint64(m_peaks->size()) * kPeakWindowMs : 0);
  if (ms == m_mediaMs) return;
  m_mediaMs = ms;
  Changed();
}

void CTimelineView::SetGrid(std::optional<BeatGrid> grid) {
  // An unset grid is stored as none, so testing m_grid is enough elsewhere.
  if (grid && !grid->IsSet()) grid.reset();
  m_grid = grid;
  RepaintLanes();
}

void CTimelineView::SetMediaName(const QString& name) {
  m_wave->setAccessibleName(Str::T(Str::kWaveName).arg(name.isEmpty() ? Str::T(Str::kWaveNoFile) : name));
}

// ---- The axis ---------------------------------------------------------------

void CTimelineView::SetScale(const TimelineScale& s) {
  m_scale = Clamped(s, ContentMs(), LaneWidth());
  // Must precede Changed, which would otherwise replace the new scale with the fitted one.
  m_fitAll = false;
  Changed();
}

void CTimelineView::ZoomBy(double steps, std::optional<double> anchorX) {
  // Without a given anchor, the middle of the selected block is used, then a playhead in sight,
  // then the centre of the lane.
  if (!anchorX) {
    const int w = LaneWidth();
    double at = w / 2.0;
    if (m_selected >= 0 && m_selected < m_blocks.Count()) {
      const double middle = (m_blocks.Start(m_selected) + m_blocks.End(m_selected)) / 2.0;
      if (m_scale.X(middle) < 0 || m_scale.X(middle) > w) {
        // A block out of sight is first brought to the centre, so the zoom closes in on it.
        m_scale.leftMs = middle - at * m_scale.msPerPx;
        m_scale = Clamped(m_scale, ContentMs(), w);
      }
      // Asked of the scale again, since clamping may have kept the block off centre: a middle at
      // 500 ms with 10 ms a pixel ends at x 50, because the axis cannot start before 0.
      at = m_scale.X(middle);
    } else if (m_playhead && m_scale.X(double(*m_playhead)) >= 0 && m_scale.X(double(*m_playhead)) <= w) {
      at = m_scale.X(double(*m_playhead));
    }
    anchorX = at;
  }
  m_scale = Zoomed(m_scale, steps, *anchorX, ContentMs(), LaneWidth());
  m_fitAll = false;
  Changed();
}

void CTimelineView::ZoomAll() {
  m_fitAll = true;
  Changed();
}

void CTimelineView::ScrollByOperator(double dx) {
  TimelineScale s = m_scale;
  s.leftMs += dx * s.msPerPx;
  SetScale(s);
  if (m_playhead) {
    const double x = m_scale.X(double(*m_playhead));
    // Judged after SetScale has clamped the scroll. Moving the playhead out of sight stops the
    // following, and bringing it back resumes it.
    m_follow = x >= 0 && x <= LaneWidth();
  }
}

void CTimelineView::Reveal(qint64 fromMs, qint64 toMs) {
  const double right = m_scale.RightMs(LaneWidth());
  if (double(fromMs) >= m_scale.leftMs && double(toMs) <= right) return;
  TimelineScale s = m_scale;
  // A range that starts too far left, or is longer than the view, is shown from its start; any
  // other is shown by its end. With 1000 px at 10 ms and the view at 0, a block from 12000 to
  // 12500 moves the left edge to 12500 - 9000 = 3500.
  if (double(fromMs) < s.leftMs || double(toMs) - double(fromMs) > right - s.leftMs)
    s.leftMs = double(fromMs) - LaneWidth() * kFollowFrom * s.msPerPx;
  else
    s.leftMs = double(toMs) - LaneWidth() * kFollowTo * s.msPerPx;
  SetScale(s);
}

void CTimelineView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Changed();
}

void CTimelineView::Changed() {
  const int w = LaneWidth();
  if (m_fitAll && !m_holdScale) {
    m_scale.msPerPx = MaxMsPerPx(ContentMs(), w);
    m_scale.leftMs = 0;
  }
  if (!m_holdScale) m_scale = Clamped(m_scale, ContentMs(), w);
  m_updatingScroll = true;
  const double visible = w * m_scale.msPerPx;
  m_scroll->setRange(0, int(std::max(0.0, double(ContentMs()) - visible)));
  m_scroll->setPageStep(int(std::max(1.0, visible)));
  m_scroll->setSingleStep(int(std::max(1.0, visible / 10)));
  m_scroll->setValue(int(std::lround(m_scale.leftMs)));
  m_updatingScroll = false;
  RepaintLanes();
}

void CTimelineView::OnScrollBar(int value) {
  if (m_updatingScroll) return;
  // The bar counts in ms but the scroll is given in pixels: from 3000 to 5000 at 10 ms a pixel is
  // 200 px.
  ScrollByOperator((value - m_scale.leftMs) / m_scale.msPerPx);
}

void CTimelineView::RepaintLanes() {
  m_ruler->update();
  m_wave->update();
  m_lane->update();
  m_channels->update();
}

// ---- What the operator does -------------------------------------------------

void CTimelineView::SelectBlock(int line) {
  if (line < 0 || line >= m_blocks.Count() || !m_host) return;
  m_host->SelectLine(line);
  // Reads the selection back from the host, which may not have moved to the line asked for.
  SetSelected(m_host->SelectedLine());
}

void CTimelineView::SetEase(const std::vector<int>& lines, Ease ease) {
  if (m_host && !lines.empty()) m_host->SetEase(lines, ease);
}

void CTimelineView::JumpTo(qint64 ms) {
  if (!m_host) return;
  m_follow = true;
  m_host->JumpTo(std::max<qint64>(ms, 0));
}

void CTimelineView::NudgeSelected(int units) {
  if (m_selected < 0 || !m_host) return;
  const int line = m_selected;
  const int t = NudgedStepTime(m_blocks.Row(line).stepTime, units);
  // A nudge that leaves the step time as it was makes no edit.
  if (t != m_blocks.Row(line).stepTime) m_host->ChangeStepTime(line, t);
}

void CTimelineView::PreviewStepTime(int line, int stepTime) {
  m_dragLine = line;
  m_holdScale = true;
  m_blocks.SetOverride(line, stepTime);
  m_channels->RowsChanged();
  Changed();
  UpdateAccessible();
}

void CTimelineView::EndDrag(int line, int stepTime, bool commit) {
  m_dragLine = -1;
  m_holdScale = false;  // the whole content fits again (unless zoomed)
  m_blocks.ClearOverride();
  m_channels->RowsChanged();
  Changed();
  // One change for the whole drag: one step of the edit history.
  if (commit && m_host && line >= 0 && line < m_blocks.Count() && stepTime != m_blocks.Row(line).stepTime)
    m_host->ChangeStepTime(line, stepTime);
  UpdateAccessible();
}

void CTimelineView::PreviewGroup(std::vector<std::pair<int, int>> stepTimes) {
  m_holdScale = !stepTimes.empty();  // none: the drag ended
  m_blocks.SetOverrides(std::move(stepTimes));
  m_channels->RowsChanged();
  Changed();
}

RowEndingAt CTimelineView::AddAtPlayhead() {
  RowEndingAt plan;
  if (!m_playhead) {
    plan.why = RowEndingAt::Why::NoPlayhead;
    return plan;
  }
  // Only a plan without an objection reaches the host, and a refusal there is reported as
  // NotWritten. The grid is passed only while snapping is on.
  plan = PlanRowEndingAt(m_blocks, double(*m_playhead), m_snap && m_grid ? &*m_grid : nullptr);
  if (plan.why != RowEndingAt::Why::None || !m_host) return plan;
  if (!m_host->AddPoseRow(plan.line, plan.stepTime, plan.restStepTime, int(plan.endMs)))
    plan.why = RowEndingAt::Why::NotWritten;
  return plan;
}

QString CTimelineView::SelectionText() const {
  // A block being dragged takes precedence over the selected one, so the text follows the drag.
  const int line = m_dragLine >= 0 ? m_dragLine : m_selected;
  QString text;
  if (line >= 0 && line < m_blocks.Count())
    text = Str::T(Str::kSelectedInfo)
               .arg(line + 1)
               .arg(SecondsText(m_blocks.Start(line)))
               .arg(m_blocks.StepTime(line))
               .arg(m_blocks.Row(line).totalTime) +
           EaseInfo(m_blocks.Row(line));
  if (m_sending >= 0) text += Str::T(Str::kSendingInfo).arg(m_sending + 1);
  return text;
}

// Assistive technology hears the selected block's line, start and step
// time as the lane's name; what the lane is and its keys are its description.
namespace {
// The selected block's "限速" for the lane's accessible name, empty when on time.
QString LimitedInfo(const TimelineRow& row) {
  return row.limitLateMs > 0 ? Str::T(Str::kBlocksLimitedName).arg(row.limitChannel).arg(row.limitLateMs) : QString();
}
}  // namespace

void CTimelineView::UpdateAccessible() {
  const int line = m_dragLine >= 0 ? m_dragLine : m_selected;
  const QString name = line >= 0 && line < m_blocks.Count()
                           ? Str::T(Str::kBlocksName)
                                 .arg(line + 1)
                                 .arg(SecondsText(m_blocks.Start(line)))
                                     .arg(m_blocks.StepTime(line)) +
                                 EaseInfo(m_blocks.Row(line)) + LimitedInfo(m_blocks.Row(line))
                           : Str::T(Str::kBlocksNoneSelected);
  if (m_lane->accessibleName() != name) m_lane->setAccessibleName(name);
  emit SelectionTextChanged(SelectionText());
}
