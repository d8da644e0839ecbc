// The rows of the sequence as blocks on one time axis in milliseconds: laid
// end to end from 0, each as long as playback holds its row ((T div 20) x
// 20 ms, the spacing between two rows sent), so that a block starts when its
// row is sent. The arithmetic of dragging a block's right edge and of
// nudging a step time lives here too. No widgets.
#pragma once

#include "link/RateCode.h"
#include "sequence/EasedRows.h"
#include "timeline/BeatGrid.h"

#include <QtGlobal>
#include <utility>
#include <vector>

// One row as the timeline shows it.
struct TimelineRow {
  int stepTime = 0;      // "时间", ms
  int totalTime = 0;     // "总时间": the media time (ms) when the row was added
  bool tooFast = false;  // a move the board cannot make (a rate above 400)
  Pose pose{};           // "通道1" .. "通道16", as stored
  Ease ease = Ease::Linear;  // timeline/TimelineEase.h
  bool coarse = false;       // the line's budget cannot carry its ease
  double largestError = 0;   // position steps, for a coarse row
  // Under a speed limit ("限速", safety/SpeedLimit.h): how late the row's
  // latest channel arrives (ms) and that channel (1..16); 0 when on time.
  int limitLateMs = 0;
  int limitChannel = 0;
};

// The step times the editing commands accept, and their unit on the wire.
inline constexpr int kMinStepTime = 120;
inline constexpr int kMaxStepTime = 5000;
inline constexpr int kStepUnitMs = 20;

// How long playback holds a row of step time T: (T div 20) x 20 ms, at least
// 20 ms (the same spacing as the playback schedule's).
int BlockLengthMs(int stepTime);

class CTimelineBlocks {
 public:
  // Lays the rows out; with `overrideLine` >= 0 that line takes the step time
  // `overrideStepTime` instead of its own (the preview of a drag).
  void SetRows(std::vector<TimelineRow> rows);
  void SetOverride(int overrideLine, int overrideStepTime);
  // Several lines at once (a group being moved or stretched), (line, step
  // time) in line order; the lines not given show their own.
  void SetOverrides(std::vector<std::pair<int, int>> overrides);
  void ClearOverride() { SetOverride(-1, 0); }

  int Count() const { return int(m_rows.size()); }
  const TimelineRow& Row(int i) const { return m_rows[size_t(i)]; }
  // The step time block i shows (the override's while one is set).
  int StepTime(int i) const;
  qint64 Start(int i) const { return m_start[size_t(i)]; }
  qint64 End(int i) const { return m_start[size_t(i) + 1]; }
  qint64 TotalEnd() const { return m_start.back(); }  // where the last block ends (0 without rows)

  // The block whose span [start, end) holds `ms`; -1 before 0 or after the last.
  int BlockAt(qint64 ms) const;
  // The first block that ends after `ms` (Count() when none does): where
  // drawing from `ms` on starts.
  int FirstEndingAfter(qint64 ms) const;
  // The first block that starts at or after `ms` (Count() when none does).
  int FirstStartingFrom(qint64 ms) const;
  // How many of blocks [from, to) hold a move the board cannot make.
  int TooFastIn(int from, int to) const { return m_tooFastBefore[size_t(to)] - m_tooFastBefore[size_t(from)]; }

  // Rows by their stored media time, earliest first (the order marks are drawn in).
  const std::vector<int>& ByTotalTime() const { return m_byTotal; }
  qint64 LatestTotalTime() const;

 private:
  void LayOut();
  std::vector<TimelineRow> m_rows;
  std::vector<qint64> m_start{0};  // Count() + 1 entries: each block's start, then the end
  std::vector<int> m_byTotal;
  std::vector<int> m_tooFastBefore{0};  // Count() + 1 entries: too-fast rows before each block
  int m_overrideLine = -1;
  int m_overrideStepTime = 0;
  std::vector<std::pair<int, int>> m_overrides;  // sorted by line
};

// The step time that a drag of a block's right edge to `edgeMs` gives, for a
// block starting at `startMs`: the edge goes to the nearest beat of `grid`
// when one lies within `snapWithinMs` of it (no grid, or a negative
// distance: no snapping), then to the nearest 20 ms; the length is held
// within 120..5000.
int DraggedStepTime(qint64 startMs, double edgeMs, const BeatGrid* grid, double snapWithinMs);

// A new row whose move ends at `endMs` (the playhead), as "在播放头添加"
// places it. The pose arrives at the end of its block, so the new row ends
// there: it takes the start of the row whose block holds `endMs` and that row
// keeps what is left of its block, so that no other row moves (nor does the
// end of the row split). Past the last block the new row is appended, from
// the end of the last block. With `grid` the end goes to the next beat (the
// first at or after the playhead: a pose is added where the music is going)
// first; it then goes to the nearest 20 ms.
struct RowEndingAt {
  // NoPlayhead, NotWritten: what the view adds (no medium started; the
  // program refused, and said why).
  enum class Why { None, BeforeStart, TooShort, TooLong, NoPlayhead, NotWritten };
  Why why = Why::None;   // why no row fits there (None: it fits)
  qint64 endMs = 0;      // where the new row ends, on the beat and the 20 ms step
  int line = -1;         // the new row's line: the split row's (it moves one on), or Count()
  int stepTime = 0;      // the new row's step time
  int restStepTime = 0;  // the split row's new step time (0 when appended)
};
RowEndingAt PlanRowEndingAt(const CTimelineBlocks& blocks, double playheadMs, const BeatGrid* grid);

// A step time moved by `units` x 20 ms from the block length it has, held
// within 120..5000.
int NudgedStepTime(int stepTime, int units);
