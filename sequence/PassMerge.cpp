#include "sequence/PassMerge.h"

#include "sequence/BoardPath.h"

#include <algorithm>

namespace {
constexpr int kStartPosition = 125;  // every channel before the first row

// One row of the window (or the tail past the rows, with no row): samples
// a..b of the window's paths.
struct Piece {
  int a = 0, b = 0;
  const MotionRecord* row = nullptr;
};

// The piece as rows: the reducer adds breakpoints inside it where the paths
// need them; its last row ends where the piece ends, every channel the
// armed ones leave alone at the old row's pose exactly, and the step times
// add up to the time the old row was held (a row of 130 ms, held 120 ms,
// becomes 120 ms: every new row is on the 20 ms grid).
Reduction ReducePiece(const SampledPath& all, const Piece& piece, const Pose& from, const std::vector<int>& armed,
                      const ReduceLimits& limits) {
  SampledPath p;
  p.startMs = all.startMs + qint64(piece.a) * BoardPath::kSampleMs;
  p.before = from;
  p.channels = all.channels;
  for (const std::vector<double>& s : all.samples) p.samples.emplace_back(s.begin() + piece.a, s.begin() + piece.b + 1);
  Reduction r = piece.row ? ReduceMotionFewest(p, limits) : ReduceMotion(p, limits);
  if (!piece.row || r.rows.empty()) return r;
  int earlier = 0;
  for (size_t i = 0; i + 1 < r.rows.size(); ++i) earlier += r.rows[i].stepTime;
  r.rows.back().stepTime = BoardPath::RowSpanMs(piece.row->stepTime) - earlier;
  Pose& last = r.rows.back().pose;
  for (int ch = 0; ch < 16; ++ch)
    if (std::find(armed.begin(), armed.end(), ch) == armed.end()) last[size_t(ch)] = piece.row->positions[size_t(ch)];
  return r;
}
}  // namespace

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

  // Each row met is reduced on its own, so its boundaries stay where they
  // were; the tail past the rows is one more piece.
  std::vector<Piece> pieces;
  for (int i = out.first; i < end; ++i)
    pieces.push_back({int((starts[size_t(i)] - w0) / kSample), int((starts[size_t(i) + 1] - w0) / kSample),
                      &rows[size_t(i)]});
  if (w1 > starts.back()) pieces.push_back({int((std::max(starts.back(), w0) - w0) / kSample), count - 1, nullptr});

  Pose from = before;
  for (const Piece& piece : pieces) {
    const Reduction r = ReducePiece(all, piece, from, pass.channels, limits);
    out.largestError = std::max(out.largestError, r.largestError);
    for (const ReducedRow& row : r.rows) {
      MotionRecord m;
      m.stepTime = row.stepTime;
      m.totalTime = int(row.startMs);
      m.positions = row.pose;
      out.rows.push_back(m);
    }
    from = out.rows.back().positions;
  }
  return out;
}
