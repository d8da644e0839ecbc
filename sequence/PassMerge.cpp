#include "sequence/PassMerge.h"

#include "sequence/BoardPath.h"

#include <algorithm>

namespace {
constexpr int kStartPosition = 125;  // every channel before the first row
}

PassMerge MergePass(const std::vector<MotionRecord>& rows, const SampledPath& pass, const ReduceLimits& limits) {
  PassMerge out;
  const int n = pass.Count();
  if (n < 2) return out;
  const int kSample = BoardPath::kSampleMs;

  // Where each row starts on the rows' time axis; starts[size] is their end.
  std::vector<qint64> starts(rows.size() + 1, 0);
  for (size_t i = 0; i < rows.size(); ++i) starts[i + 1] = starts[i] + BoardPath::RowSpanMs(rows[i].stepTime);
  const qint64 passStart = std::max<qint64>(0, pass.startMs / kSample * kSample);
  const qint64 passEnd = passStart + qint64(n - 1) * kSample;

  // The window: from the start of the row holding the pass's start (the rows'
  // end when it starts after them) to the first row start at or after the
  // pass's end (the pass's end when it runs past the rows).
  out.first = int(rows.size());
  if (passStart < starts.back())
    out.first = int(std::upper_bound(starts.begin(), starts.end() - 1, passStart) - starts.begin()) - 1;
  const qint64 w0 = starts[size_t(out.first)];
  const auto endAt = std::lower_bound(starts.begin(), starts.end(), passEnd);
  const int end = endAt == starts.end() ? int(rows.size()) : int(endAt - starts.begin());
  const qint64 w1 = endAt == starts.end() ? passEnd : *endAt;
  out.count = end - out.first;

  Pose before;
  before.fill(kStartPosition);
  if (out.first > 0) before = rows[size_t(out.first - 1)].positions;
  std::vector<BoardPath::Row> old;
  for (int i = out.first; i < end; ++i) old.push_back({rows[size_t(i)].stepTime, rows[size_t(i)].positions});

  SampledPath all;
  all.startMs = w0;
  all.before = before;
  const int count = int((w1 - w0) / kSample) + 1;
  const int passFrom = int((passStart - w0) / kSample);  // the window's sample where the pass starts
  for (int ch = 0; ch < 16; ++ch) {
    std::vector<double> s = BoardPath::Trace(before, old, ch, count);
    const auto armed = std::find(pass.channels.begin(), pass.channels.end(), ch);
    if (armed != pass.channels.end()) {
      const std::vector<double>& rec = pass.samples[size_t(armed - pass.channels.begin())];
      for (int i = passFrom; i < count; ++i) s[size_t(i)] = rec[size_t(std::min(i - passFrom, n - 1))];
    }
    all.channels.push_back(ch);
    all.samples.push_back(std::move(s));
  }

  const Reduction r = ReduceMotion(all, limits);
  out.largestError = r.largestError;
  for (const ReducedRow& row : r.rows) {
    MotionRecord m;
    m.stepTime = row.stepTime;
    m.totalTime = int(row.startMs);
    m.positions = row.pose;
    out.rows.push_back(m);
  }
  return out;
}
