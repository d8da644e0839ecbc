/*
 * Works out the new step times that move or stretch a set of rows, without changing the rows
 * themselves. A target time first goes to a nearby beat and then to the 20 ms step, so the step
 * has the last word. A move gives the difference to the row before the group, while a stretch
 * shares it among the group's own rows. Finish() then compares a stretch's new times with the
 * stored ones and reports the changes and the end.
 */
#include "timeline/BlockGroup.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves go up, below zero too: 30 gives 40 and -30 gives -20.
qint64 OnStep(double ms) { return qint64(std::floor(ms / kStepUnitMs + 0.5)) * kStepUnitMs; }

double Snapped(double ms, const BeatGrid* grid, double snapWithinMs) {
  if (!grid || !grid->IsSet() || snapWithinMs < 0) return ms;
  const double beat = grid->NearestBeat(ms);
  return std::abs(beat - ms) <= snapWithinMs ? beat : ms;
}

// A length held within 120..5000, noting the limit that held it.
int Held(qint64 length, GroupPlan::Why& why) {
  // `why` is written only when a limit holds, so a caller looping over rows keeps a limit met
  // earlier.
  if (length < kMinStepTime) {
    why = GroupPlan::Why::AtShortest;
    return kMinStepTime;
  }
  if (length > kMaxStepTime) {
    why = GroupPlan::Why::AtLongest;
    return kMaxStepTime;
  }
  return int(length);
}

// The group's rows at new step times `times` (one per line): the plan with
// the rows that change and where the group ends.
GroupPlan Finish(const CTimelineBlocks& b, const std::vector<int>& lines, const std::vector<int>& times,
                 GroupPlan::Why why) {
  GroupPlan plan;
  plan.why = why;
  plan.startMs = b.Start(lines.front());
  qint64 end = plan.startMs;
  size_t k = 0;
  for (int i = lines.front(); i <= lines.back(); ++i) {
    const bool inGroup = k < lines.size() && lines[k] == i;
    const int t = inGroup ? times[k++] : b.Row(i).stepTime;
    end += BlockLengthMs(t);
    if (inGroup && t != b.Row(i).stepTime) plan.stepTimes.emplace_back(i, t);
  }
  plan.endMs = end;
  return plan;
}

// Step times for the group's rows so that the group's lengths add up to
// `wanted` ms: scaled alike, rounded, the rest taken up from the last row back.
std::vector<int> Fitted(const CTimelineBlocks& b, const std::vector<int>& lines, qint64 wanted,
                        GroupPlan::Why& why) {
  qint64 stored = 0;
  for (int i : lines) stored += b.Row(i).stepTime;
  const double factor = stored > 0 ? double(wanted) / double(stored) : 1.0;
  std::vector<int> times;
  qint64 sum = 0;
  // One row at a limit can be made up for by another, so these limits are dropped and only the
  // final sum sets `why`.
  GroupPlan::Why ignored = GroupPlan::Why::None;
  for (int i : lines) {
    times.push_back(Held(OnStep(b.Row(i).stepTime * factor), ignored));
    sum += times.back();
  }
  // Three rows of 200 with 700 wanted scale to 240 each, 720 in all; the last row gives back 20
  // and the loop ends. A row that hits a limit leaves the rest to the one before it.
  for (size_t k = times.size(); k-- > 0 && sum != wanted;) {
    const int t = Held(times[k] + (wanted - sum), ignored);
    sum += t - times[k];
    times[k] = t;
  }
  if (sum < wanted) why = GroupPlan::Why::AtLongest;
  if (sum > wanted) why = GroupPlan::Why::AtShortest;
  return times;
}

// What the rows between the group's lines that are not in it hold, in ms.
qint64 OthersWithin(const CTimelineBlocks& b, const std::vector<int>& lines) {
  qint64 others = 0;
  size_t k = 0;
  for (int i = lines.front(); i <= lines.back(); ++i) {
    if (k < lines.size() && lines[k] == i)
      ++k;
    else
      others += BlockLengthMs(b.Row(i).stepTime);
  }
  return others;
}

}  // namespace

GroupPlan PlanGroupMove(const CTimelineBlocks& b, const std::vector<int>& lines, double toStartMs,
                        const BeatGrid* grid, double snapWithinMs) {
  GroupPlan plan;
  if (lines.empty()) {
    plan.why = GroupPlan::Why::NoGroup;
    return plan;
  }
  const int first = lines.front();
  plan.startMs = b.Start(first);
  plan.endMs = b.End(lines.back());
  if (first == 0) {
    plan.why = GroupPlan::Why::NoRowBefore;
    return plan;
  }
  const int before = first - 1;
  const qint64 beforeStart = b.Start(before);
  const int t = Held(OnStep(Snapped(toStartMs, grid, snapWithinMs)) - beforeStart, plan.why);
  // Counted from the held step time, so the plan reports where the group really lands: with the
  // row before starting at 1000 and the group at 1500, a target of 1740 gives 740 and a shift of
  // 240.
  const qint64 shift = beforeStart + t - b.Start(first);
  plan.startMs += shift;
  plan.endMs += shift;
  if (t != b.Row(before).stepTime) plan.stepTimes.emplace_back(before, t);
  return plan;
}

GroupPlan PlanGroupScale(const CTimelineBlocks& b, const std::vector<int>& lines, double factor,
                         const BeatGrid* grid, double snapWithinMs) {
  if (lines.empty()) return GroupPlan{GroupPlan::Why::NoGroup, {}, 0, 0};
  GroupPlan::Why why = GroupPlan::Why::None;
  std::vector<int> times;
  for (int i : lines) times.push_back(Held(OnStep(b.Row(i).stepTime * factor), why));
  GroupPlan plan = Finish(b, lines, times, why);
  if (!grid || !grid->IsSet() || snapWithinMs < 0) return plan;
  // A beat at 468.75 ends up at 460, the nearest step.
  const qint64 end = OnStep(Snapped(double(plan.endMs), grid, snapWithinMs));
  if (end == plan.endMs) return plan;
  // The refit judges the limits anew, since the first pass's times are discarded.
  why = GroupPlan::Why::None;
  times = Fitted(b, lines, end - plan.startMs - OthersWithin(b, lines), why);
  return Finish(b, lines, times, why);
}

GroupPlan PlanGroupEndAt(const CTimelineBlocks& b, const std::vector<int>& lines, double endMs,
                         const BeatGrid* grid, double snapWithinMs) {
  if (lines.empty()) return GroupPlan{GroupPlan::Why::NoGroup, {}, 0, 0};
  const qint64 end = OnStep(Snapped(endMs, grid, snapWithinMs));
  GroupPlan::Why why = GroupPlan::Why::None;
  // Rows in between that are not selected keep their length, so it comes off what the group has to
  // fill.
  const std::vector<int> times = Fitted(b, lines, end - b.Start(lines.front()) - OthersWithin(b, lines), why);
  return Finish(b, lines, times, why);
}

std::vector<int> LinesCovered(const CTimelineBlocks& b, double fromMs, double toMs) {
  if (fromMs > toMs) std::swap(fromMs, toMs);
  std::vector<int> out;
  // A block that starts exactly at `toMs` still counts.
  for (int i = b.FirstEndingAfter(qint64(std::floor(fromMs))); i < b.Count() && double(b.Start(i)) <= toMs; ++i)
    out.push_back(i);
  return out;
}

std::vector<int> LinesBetween(int a, int b) {
  if (a > b) std::swap(a, b);
  std::vector<int> out;
  for (int i = a; i <= b; ++i) out.push_back(i);
  return out;
}
