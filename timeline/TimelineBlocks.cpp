/*
 * Lays rows end to end on a millisecond axis and answers questions about it by binary search.
 * SetRows and both override setters end up in LayOut, which rebuilds the start times that the
 * lookups search, so a drag's preview moves the later blocks as well. The free functions turn a
 * dragged edge, a nudge or a playhead position into step times that fit the same 20 ms grid.
 */
#include "timeline/TimelineBlocks.h"

#include "sequence/PlaySchedule.h"

#include <algorithm>
#include <climits>
#include <cmath>

int BlockLengthMs(int stepTime) { return int(PlaySchedule::RowSpacingNs(stepTime) / PlaySchedule::kNsPerMs); }

void CTimelineBlocks::SetRows(std::vector<TimelineRow> rows) {
  m_rows = std::move(rows);
  // A single-line override survives new rows while its line still exists; group overrides are
  // dropped.
  if (m_overrideLine >= Count()) m_overrideLine = -1;
  m_overrides.clear();
  LayOut();
  m_tooFastBefore.resize(m_rows.size() + 1);
  m_tooFastBefore[0] = 0;
  // Running count, so a range is one subtraction: flags 0, 1, 1 give 0, 0, 1, 2, and blocks [1, 3)
  // hold 2 - 0 = 2.
  for (size_t i = 0; i < m_rows.size(); ++i) m_tooFastBefore[i + 1] = m_tooFastBefore[i] + (m_rows[i].tooFast ? 1 : 0);
  m_byTotal.resize(m_rows.size());
  for (size_t i = 0; i < m_byTotal.size(); ++i) m_byTotal[i] = int(i);
  // Stable, so rows with equal media times stay in line order.
  std::stable_sort(m_byTotal.begin(), m_byTotal.end(),
                   [this](int a, int b) { return m_rows[size_t(a)].totalTime < m_rows[size_t(b)].totalTime; });
}

void CTimelineBlocks::SetOverride(int overrideLine, int overrideStepTime) {
  m_overrideLine = overrideLine >= 0 && overrideLine < Count() ? overrideLine : -1;
  m_overrideStepTime = overrideStepTime;
  m_overrides.clear();
  LayOut();
}

void CTimelineBlocks::SetOverrides(std::vector<std::pair<int, int>> overrides) {
  m_overrideLine = -1;
  m_overrides = std::move(overrides);
  // StepTime searches this list by line, so it must be sorted.
  std::sort(m_overrides.begin(), m_overrides.end());
  LayOut();
}

int CTimelineBlocks::StepTime(int i) const {
  if (i == m_overrideLine) return m_overrideStepTime;
  if (!m_overrides.empty()) {
    // INT_MIN sorts before any real step time, so the search lands on the first entry for line i,
    // if there is one.
    const auto it = std::lower_bound(m_overrides.begin(), m_overrides.end(), std::pair<int, int>{i, INT_MIN});
    if (it != m_overrides.end() && it->first == i) return it->second;
  }
  return m_rows[size_t(i)].stepTime;
}

// Each start is the sum of the lengths before it: multiples of 20 ms.
void CTimelineBlocks::LayOut() {
  // Step times 130 and 500 give starts 0 and 120 and the end 620, as 130 is held for 120 ms.
  m_start.resize(m_rows.size() + 1);
  qint64 at = 0;
  for (int i = 0; i < Count(); ++i) {
    m_start[size_t(i)] = at;
    at += BlockLengthMs(StepTime(i));
  }
  m_start.back() = at;
}

int CTimelineBlocks::BlockAt(qint64 ms) const {
  if (ms < 0 || ms >= TotalEnd()) return -1;
  // The last start at or before ms.
  const auto it = std::upper_bound(m_start.begin(), m_start.end() - 1, ms);
  return int(it - m_start.begin()) - 1;
}

int CTimelineBlocks::FirstEndingAfter(qint64 ms) const {
  // Block i ends at m_start[i + 1].
  const auto it = std::upper_bound(m_start.begin() + 1, m_start.end(), ms);
  return int(it - (m_start.begin() + 1));
}

int CTimelineBlocks::FirstStartingFrom(qint64 ms) const {
  // The final entry is left out of the search because it is the end of the last block, not a
  // start.
  const auto it = std::lower_bound(m_start.begin(), m_start.end() - 1, ms);
  return int(it - m_start.begin());
}

qint64 CTimelineBlocks::LatestTotalTime() const {
  return m_byTotal.empty() ? 0 : m_rows[size_t(m_byTotal.back())].totalTime;
}

int DraggedStepTime(qint64 startMs, double edgeMs, const BeatGrid* grid, double snapWithinMs) {
  if (grid && grid->IsSet() && snapWithinMs >= 0) {
    const double beat = grid->NearestBeat(edgeMs);
    // With start 1000, edge 1505 and a beat at 1515 within reach, the length 515 rounds to 520;
    // unsnapped, 505 would round to 500.
    if (std::abs(beat - edgeMs) <= snapWithinMs) edgeMs = beat;
  }
  const double length = edgeMs - double(startMs);
  const qint64 units = qint64(std::floor(length / kStepUnitMs + 0.5));
  return int(std::clamp<qint64>(units * kStepUnitMs, kMinStepTime, kMaxStepTime));
}

int NudgedStepTime(int stepTime, int units) {
  // Counts from the held length, so 130 nudged by one unit gives 140, not 150.
  const qint64 t = qint64(BlockLengthMs(stepTime)) + qint64(units) * kStepUnitMs;
  return int(std::clamp<qint64>(t, kMinStepTime, kMaxStepTime));
}

RowEndingAt PlanRowEndingAt(const CTimelineBlocks& blocks, double playheadMs, const BeatGrid* grid) {
  if (grid && grid->IsSet()) playheadMs = grid->Beat(grid->FirstBeatFrom(playheadMs));
  RowEndingAt plan;
  plan.endMs = qint64(std::floor(playheadMs / kStepUnitMs + 0.5)) * kStepUnitMs;
  // Keeps the first reason found: once `why` is set, later calls return false without changing it.
  auto fits = [&plan](qint64 length) {
    if (plan.why != RowEndingAt::Why::None) return false;
    if (length < kMinStepTime) plan.why = RowEndingAt::Why::TooShort;
    if (length > kMaxStepTime) plan.why = RowEndingAt::Why::TooLong;
    return plan.why == RowEndingAt::Why::None;
  };
  if (plan.endMs <= 0) {
    plan.why = RowEndingAt::Why::BeforeStart;
    return plan;
  }
  // The block whose span (start, end] holds the end: an end on a boundary
  // would leave the row after it nothing, and is refused as too short.
  const int n = blocks.Count();
  if (n == 0 || plan.endMs > blocks.TotalEnd()) {
    plan.line = n;
    // The new row also fills any gap after the last block, so a playhead far past the end is
    // refused as too long.
    const qint64 length = plan.endMs - blocks.TotalEnd();
    if (fits(length)) plan.stepTime = int(length);
    return plan;
  }
  const int k = blocks.BlockAt(plan.endMs - 1);
  plan.line = k;
  // With blocks 0..120 and 120..620, a playhead at 395 without a grid rounds to 400: block 1
  // splits into head 280 and rest 220. Both parts must lie within 120..5000; otherwise the step
  // times stay 0 and `why` tells the reason.
  const qint64 head = plan.endMs - blocks.Start(k), rest = blocks.End(k) - plan.endMs;
  if (fits(head) && fits(rest)) {
    plan.stepTime = int(head);
    plan.restStepTime = int(rest);
  }
  return plan;
}
