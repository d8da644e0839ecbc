#include "sequence/PassMerge.h"

#include "sequence/BoardPath.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr int kStartPosition = 125;  // every channel before the first row

// A pose of every channel the rows carry: board 1's 16, then 17, 18, ...
using Wide = std::vector<int>;

Wide WideOf(const MotionRecord& r, int width, const Wide* before) {
  Wide w(size_t(width), kStartPosition);
  if (before) w = *before;
  std::copy(r.positions.begin(), r.positions.end(), w.begin());
  for (size_t e = 0; e < r.extra.size() && 16 + e < w.size(); ++e) w[16 + e] = r.extra[e];
  return w;
}

Pose BoardOne(const Wide& w) {
  Pose p{};
  std::copy(w.begin(), w.begin() + 16, p.begin());
  return p;
}

bool IsArmed(const std::vector<int>& armed, int ch) { return std::find(armed.begin(), armed.end(), ch) != armed.end(); }

// One row of the window (or the tail past the rows, with no row): samples
// a..b of the window's paths.
struct Piece {
  int a = 0, b = 0;
  const MotionRecord* row = nullptr;
  Wide pose;  // the old row's pose, every channel
  Ease ease = Ease::Linear;
};

// How the boards play `rows` from `from`: board 1's channels as the board
// gets eased rows (their sub-moves, sequence/EasedRows.h), channels 17.. as
// their boards get every row (its own timed move: their lines carry no
// sub-moves).
struct Played {
  Wide from;
  std::vector<BoardPath::Row> boardOne;  // sub-moves where rows are eased
  std::vector<Wide> poses;
  std::vector<int> stepTimes;
  Played(const Wide& start, std::vector<Wide> p, std::vector<int> t, const std::vector<Ease>& eases)
      : from(start), poses(std::move(p)), stepTimes(std::move(t)) {
    std::vector<EasedRow> eased;
    for (size_t i = 0; i < poses.size(); ++i) eased.push_back({stepTimes[i], BoardOne(poses[i]), eases[i]});
    for (const BakedRow& b : Bake(BoardOne(from), eased).rows) boardOne.push_back({b.stepTime, b.pose});
  }
  // Channel `ch` every 20 ms for `count` samples.
  std::vector<double> Trace(int ch, int count) const {
    if (ch < 16) return BoardPath::Trace(BoardOne(from), boardOne, ch, count);
    Pose before{};
    before[0] = from[size_t(ch)];
    std::vector<BoardPath::Row> rows;
    for (size_t i = 0; i < poses.size(); ++i) {
      BoardPath::Row r{stepTimes[i], {}};
      r.pose[0] = poses[i][size_t(ch)];
      rows.push_back(r);
    }
    return BoardPath::Trace(before, rows, 0, count);
  }
};

// The largest distance, over samples a+1..b, between the window's paths of
// `channels` and the board playing one row (`pose`, `stepTime`, `ease`) from `from`.
double RowError(const SampledPath& all, int a, int b, const Wide& from, const Wide& pose, int stepTime, Ease ease,
                const std::vector<int>& channels) {
  const Played played(from, {pose}, {stepTime}, {ease});
  double worst = 0;
  for (int ch : channels) {
    const std::vector<double> s = played.Trace(ch, b - a + 1);
    const std::vector<double>& want = all.samples[size_t(ch)];
    for (int i = 1; i <= b - a; ++i) worst = std::max(worst, std::abs(s[size_t(i)] - want[size_t(a + i)]));
  }
  return worst;
}

struct PieceRows {
  std::vector<ReducedRow> rows;
  std::vector<Ease> eases;
  double largestError = 0;
};

Wide WideOf(const ReducedRow& r) {
  Wide w(r.pose.begin(), r.pose.end());
  w.insert(w.end(), r.extra.begin(), r.extra.end());
  return w;
}

// An eased row the pass can leave whole: its boundaries and its ease, the
// armed channels at their samples' value at its end, when the armed
// channels, played with the row's ease, stay within the tolerance.
std::optional<PieceRows> KeptWhole(const SampledPath& all, const Piece& piece, const Wide& from,
                                  const std::vector<int>& armed, const ReduceLimits& limits) {
  if (piece.ease == Ease::Linear) return std::nullopt;
  Wide pose = piece.pose;
  for (int ch : armed) pose[size_t(ch)] = WirePosition(int(std::lround(all.samples[size_t(ch)][size_t(piece.b)])));
  const int span = BoardPath::RowSpanMs(piece.row->stepTime);
  const double error = RowError(all, piece.a, piece.b, from, pose, span, piece.ease, armed);
  if (error > limits.tolerance) return std::nullopt;
  PieceRows out;
  ReducedRow r;
  r.stepTime = span;
  r.startMs = all.startMs + qint64(piece.a) * BoardPath::kSampleMs;
  std::copy(pose.begin(), pose.begin() + 16, r.pose.begin());
  r.extra.assign(pose.begin() + 16, pose.end());
  out.rows.push_back(r);
  out.eases.push_back(piece.ease);
  out.largestError = error;
  return out;
}

// The piece as rows: the reducer adds breakpoints inside it where the paths
// need them; its last row ends where the piece ends, every channel the
// armed ones leave alone at the old row's pose exactly, and the step times
// add up to the time the old row was held (a row of 130 ms, held 120 ms,
// becomes 120 ms: every new row is on the 20 ms grid). The pieces of an
// eased row are cut on its eased path, each a timed move of its own: a piece
// of a curve is not the whole curve again, so a piece takes the row's ease
// only where that brings board 1's channels (the armed ones too) nearer
// their paths than the board's own ramp does.
PieceRows ReducePiece(const SampledPath& all, const Piece& piece, const Wide& from, const std::vector<int>& armed,
                      const ReduceLimits& limits) {
  if (std::optional<PieceRows> whole = KeptWhole(all, piece, from, armed, limits)) return *whole;
  SampledPath p;
  p.startMs = all.startMs + qint64(piece.a) * BoardPath::kSampleMs;
  p.before = BoardOne(from);
  p.extraBefore.assign(from.begin() + 16, from.end());
  p.channels = all.channels;
  for (const std::vector<double>& s : all.samples) p.samples.emplace_back(s.begin() + piece.a, s.begin() + piece.b + 1);
  const Reduction r = piece.row ? ReduceMotionFewest(p, limits) : ReduceMotion(p, limits);
  PieceRows out;
  out.rows = r.rows;
  out.largestError = r.largestError;
  out.eases.assign(out.rows.size(), Ease::Linear);
  if (!piece.row || out.rows.empty()) return out;
  int earlier = 0;
  for (size_t i = 0; i + 1 < out.rows.size(); ++i) earlier += out.rows[i].stepTime;
  out.rows.back().stepTime = BoardPath::RowSpanMs(piece.row->stepTime) - earlier;
  ReducedRow& last = out.rows.back();
  for (int ch = 0; ch < int(piece.pose.size()); ++ch) {
    if (IsArmed(armed, ch)) continue;
    if (ch < 16) last.pose[size_t(ch)] = piece.pose[size_t(ch)];
    else last.extra[size_t(ch - 16)] = piece.pose[size_t(ch)];
  }
  if (piece.ease == Ease::Linear) return out;
  std::vector<int> boardOne;
  for (int ch = 0; ch < 16; ++ch) boardOne.push_back(ch);
  Wide at = from;
  int a = piece.a;
  for (size_t i = 0; i < out.rows.size(); ++i) {
    const Wide pose = WideOf(out.rows[i]);
    const int b = a + out.rows[i].stepTime / BoardPath::kSampleMs;
    const int t = out.rows[i].stepTime;
    if (RowError(all, a, b, at, pose, t, piece.ease, boardOne) < RowError(all, a, b, at, pose, t, Ease::Linear, boardOne))
      out.eases[i] = piece.ease;
    at = pose;
    a = b;
  }
  return out;
}
}  // namespace

PassMerge MergePass(const std::vector<MotionRecord>& rows, const SampledPath& pass, const ReduceLimits& limits,
                    const std::vector<Ease>& eases) {
  PassMerge out;
  const int n = pass.Count();
  if (n < 2) return out;
  const int kSample = BoardPath::kSampleMs;

  // Every channel the rows carry, and any armed beyond them.
  size_t extra = 0;
  for (const MotionRecord& r : rows) extra = std::max(extra, r.extra.size());
  for (int ch : pass.channels) extra = std::max(extra, size_t(std::max(0, ch - 15)));
  const int width = 16 + int(extra);
  std::vector<Wide> wide;
  for (const MotionRecord& r : rows) wide.push_back(WideOf(r, width, wide.empty() ? nullptr : &wide.back()));
  const auto easeOf = [&](size_t i) { return i < eases.size() ? eases[i] : Ease::Linear; };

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

  const Wide before = out.first > 0 ? wide[size_t(out.first - 1)] : Wide(size_t(width), kStartPosition);
  std::vector<Wide> oldPoses(wide.begin() + out.first, wide.begin() + end);
  std::vector<int> oldTimes;
  std::vector<Ease> oldEases;
  for (int i = out.first; i < end; ++i) oldTimes.push_back(rows[size_t(i)].stepTime), oldEases.push_back(easeOf(size_t(i)));

  SampledPath all;
  all.startMs = w0;
  all.before = BoardOne(before);
  all.extraBefore.assign(before.begin() + 16, before.end());
  const int count = int((w1 - w0) / kSample) + 1;
  const int passFrom = int((passStart - w0) / kSample);  // the window's sample where the pass starts
  const Played played(before, oldPoses, oldTimes, oldEases);
  for (int ch = 0; ch < width; ++ch) {
    std::vector<double> s = played.Trace(ch, count);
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
                      &rows[size_t(i)], wide[size_t(i)], easeOf(size_t(i))});
  if (w1 > starts.back())
    pieces.push_back({int((std::max(starts.back(), w0) - w0) / kSample), count - 1, nullptr, {}, Ease::Linear});

  Wide from = before;
  for (const Piece& piece : pieces) {
    const PieceRows r = ReducePiece(all, piece, from, pass.channels, limits);
    out.largestError = std::max(out.largestError, r.largestError);
    for (size_t k = 0; k < r.rows.size(); ++k) {
      const ReducedRow& row = r.rows[k];
      MotionRecord m;
      m.stepTime = row.stepTime;
      m.totalTime = int(row.startMs);
      m.positions = row.pose;
      if (extra > 0) m.extra = row.extra;
      out.rows.push_back(m);
      out.eases.push_back(r.eases[k]);
      from = WideOf(row);
    }
  }
  return out;
}
