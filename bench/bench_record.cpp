// Recording figures: reducing a 5-minute pass of 16 armed channels (15,000
// samples each) to rows, and merging such a pass into a 2,000-row sequence
// and writing it to the file as one step of the history.
#include "BenchSupport.h"
#include "sequence/EditHistory.h"
#include "record/LiveSends.h"
#include "record/RecordPass.h"
#include "sequence/PassMerge.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>

namespace {
// 16 channels moving as an operator might: each a sum of two slow swings
// (0.1 to 1 Hz) with a step of noise, now and then holding still.
SampledPath FiveMinutes(qint64 startMs) {
  const int n = 15000;
  SampledPath p;
  p.startMs = startMs;
  p.before.fill(125);
  for (int k = 0; k < 16; ++k) {
    p.channels.push_back(k);
    std::vector<double> s(static_cast<size_t>(n));
    const double f1 = 0.1 + 0.05 * k, f2 = 0.3 + 0.04 * k;
    for (int i = 0; i < n; ++i) {
      const double t = i * 0.02;
      const bool still = (i / 500 + k) % 4 == 0;
      const double v = 125 + 40 * std::sin(2 * M_PI * f1 * t) + 15 * std::sin(2 * M_PI * f2 * t + k);
      s[size_t(i)] = still && i > 0 ? s[size_t(i - 1)] : std::round(v) + ((i * 7 + k) % 3) - 1;
    }
    p.samples.push_back(std::move(s));
  }
  return p;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const SampledPath pass = FiveMinutes(0);

  Figures reduce;
  Reduction r;
  for (int run = 0; run < 5; ++run) reduce.Time([&] { r = ReduceMotion(pass); });
  Print("reduce 5 min x 16 channels (15,000 samples)", reduce, 200);
  std::printf("  %zu rows, largest error %.2f steps (tolerance 2)\n", r.rows.size(), r.largestError);

  QTemporaryDir dir;
  Figures merge, write, undo;
  size_t rowsOut = 0;
  for (int run = 0; run < 5; ++run) {
    const QString path = dir.filePath(QStringLiteral("bench%1.mdb").arg(run));
    MakeBenchSequence(path, 2000);
    OpenSequenceDatabase(path);
    CEditHistory history(g_recordset);
    std::vector<MotionRecord> rows;
    for (int i = 0; i < 2000; ++i) rows.push_back(BenchRow(i));
    qint64 start = 0;  // from the start of row 500
    for (int i = 0; i < 500; ++i) start += rows[size_t(i)].stepTime / 20 * 20;
    const SampledPath p = FiveMinutes(start);
    PassMerge m;
    merge.Time([&] { m = MergePass(rows, p); });
    write.Time([&] { history.Replace(m.first, m.count, m.rows); });
    undo.Time([&] { history.Undo(); });
    rowsOut = m.rows.size();
    CloseSequenceDatabase();
  }
  Figures total;
  for (size_t i = 0; i < merge.ms.size(); ++i) total.ms.push_back(merge.ms[i] + write.ms[i]);
  Print("merge a 5-min pass into 2,000 rows", merge, 0);
  Print("write it (one step of the history)", write, 0);
  Print("merge and write", total, 300);
  Print("undo it", undo, 0);
  std::printf("  %zu rows in place of the pass's\n", rowsOut);

  // The same pass over rows that carry more boards' channels (17..), and
  // over rows every one of which is eased (their other channels on the
  // eased path).
  for (const auto& [boards, eased] : {std::pair{2, false}, std::pair{8, false}, std::pair{1, true}}) {
    std::vector<MotionRecord> rows;
    for (int i = 0; i < 2000; ++i) {
      rows.push_back(BenchRow(i));
      for (int k = 0; k < 16 * (boards - 1); ++k) rows.back().extra.push_back(60 + (i * 13 + k * 7) % 130);
    }
    qint64 start = 0;
    for (int i = 0; i < 500; ++i) start += rows[size_t(i)].stepTime / 20 * 20;
    const SampledPath p = FiveMinutes(start);
    const std::vector<Ease> eases(eased ? rows.size() : 0, Ease::InOut);
    Figures wide;
    PassMerge m;
    for (int run = 0; run < 3; ++run) wide.Time([&] { m = MergePass(rows, p, {}, eases); });
    const QString what = eased ? QStringLiteral("merge it into 2,000 rows, every one eased")
                               : QStringLiteral("merge it into 2,000 rows of %1 boards").arg(boards);
    Print(what.toUtf8().constData(), wide, 0);
    std::printf("  %zu rows, largest error %.2f steps\n", m.rows.size(), m.largestError);
  }

  // A recording tick without its window: sample 16 armed channels and take
  // the tick's live bytes, for every tick of the 5-minute pass.
  Figures tick;
  CRecordPass rec(0xFFFF, 0);
  Pose last;
  last.fill(125);
  CLiveSends live(last);
  qint64 bytes = 0;
  for (int i = 0; i < 15000; ++i) {
    Pose in;
    for (int k = 0; k < 16; ++k) in[size_t(k)] = int(pass.samples[size_t(k)][size_t(i)]);
    tick.Time([&] {
      rec.Sample(qint64(i) * 20, in);
      live.Set(0xFFFF, in);
      bytes += live.TakeTick().size();
    });
  }
  Print("recording tick, 16 channels armed", tick, 1);
  std::printf("  %lld bytes in %d ticks (at most %d a tick)\n", (long long)bytes, 15000, kLineBytesPerTick);
  return 0;
}
