#include "timeline/TimelineRows.h"

#include "sequence/MoveMarks.h"
#include "sequence/SequenceDb.h"
#include "timeline/TimelineEase.h"

std::vector<TimelineRow> ReadTimelineRows(CSequenceRecordset& rows) {
  std::vector<TimelineRow> out;
  if (!rows.IsOpen()) return out;
  const int current = rows.CurrentIndex();
  out.reserve(size_t(rows.GetRecordCount()));
  Pose previous{};
  for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
    TimelineRow r;
    r.stepTime = rows.GetFieldValue(kColStepTime);
    r.totalTime = rows.GetFieldValue(kColTotalTime);
    Pose pose;
    for (int k = 0; k < 16; ++k) pose[size_t(k)] = rows.GetFieldValue(kColChannel1 + k);
    // Each row is a move from the row before, the first from 125 (as the record list marks them).
    r.tooFast = MarksOf(out.empty() ? nullptr : &previous, r.stepTime, pose).tooFast != 0;
    previous = pose;
    r.pose = pose;
    out.push_back(r);
  }
  // Back to the row that was current (MoveFirst then Move, which stops at either end).
  rows.MoveFirst();
  rows.Move(current);
  MarkEases(out, rows.Eases());
  return out;
}

void MarkLimitedRows(std::vector<TimelineRow>& rows, const SpeedLimit::Limits& limits) {
  if (!SpeedLimit::AnyLimit(limits)) return;
  std::vector<BoardPath::Row> board;
  board.reserve(rows.size());
  for (const TimelineRow& r : rows) board.push_back({r.stepTime, r.pose});
  Pose before;
  before.fill(kFirstRowFrom);
  const std::vector<SpeedLimit::LimitedRow> limited = SpeedLimit::LimitedRows(before, board, limits);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].limitLateMs = limited[i].lateMs;
    rows[i].limitChannel = limited[i].channel;
  }
}
