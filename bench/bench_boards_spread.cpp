// The spread between boards' end bytes of one row: three boards, each a
// pseudo-terminal timed as a 9600-baud line (tests/support/BoardTap.h),
// played a sequence whose messages differ in length from board to board and
// row to row (3 to 51 bytes). Prints the spread (latest less earliest end
// byte of each row) as median, p99 and maximum over every row, and how late
// board 1's ends were against the schedule.
#include "link/BoardWriter.h"
#include "sequence/PlaybackEngine.h"
#include "support/EngineBoard.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct ExtraBoard {
  ExtraBoard(CPlaybackEngine& engine, CBoardTap::Reader reader)
      : tap([&engine] { return engine.NowNs(); }, reader) {
    comm.SetDeviceNames(tap.pty.SlavePath(), QString());
    comm.SetPortOpen(true);
    ConfigureBoardLine(comm);
  }
  ~ExtraBoard() { tap.Stop(); }
  CBoardTap tap;
  CMSComm comm;
  CBoardWriter writer{[this](const QByteArray& b) { comm.SetOutput(b); }};
};

// Row r: board 1 changes r % 17 channels, board 2 (r * 5) % 17, board 3 (r * 11) % 17.
Pose Moved(int changed, int r) {
  Pose p;
  p.fill(125);
  for (int k = 0; k < changed; ++k) p[size_t(k)] = (r % 2 == 0) ? 60 + k : 190 - k;
  return p;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 300;
  CEngineBoard board1(CBoardTap::Reader::RealTime);
  ExtraBoard board2(board1.engine, CBoardTap::Reader::RealTime), board3(board1.engine, CBoardTap::Reader::RealTime);
  board1.engine.SetBoardLines({{2, &board2.writer, 9600}, {3, &board3.writer, 9600}});
  std::vector<PlayRow> play;
  for (int r = 0; r < rows; ++r) {
    PlayRow row{200, Moved(r % 17, r), {}, {Moved((r * 5) % 17, r), Moved((r * 11) % 17, r)}};
    play.push_back(row);
  }
  board1.engine.SetRows(play);
  std::vector<qint64> due;
  std::mutex m;
  board1.engine.onRowWritten = [&](const WrittenRow& w) {
    std::lock_guard<std::mutex> lock(m);
    due.push_back(w.dueNs);
  };
  PlaybackOptions o;
  o.once = true;
  board1.engine.Start(0, o);
  const int waitMs = rows * 200 + 5000;
  board1.tap.WaitForMessages(rows, waitMs);
  board2.tap.WaitForMessages(rows, 3000);
  board3.tap.WaitForMessages(rows, 3000);
  board1.engine.Stop();
  const QList<qint64> e1 = board1.tap.EndsNs(), e2 = board2.tap.EndsNs(), e3 = board3.tap.EndsNs();
  const int n = std::min({int(e1.size()), int(e2.size()), int(e3.size()), int(due.size())});
  std::vector<double> spread, late;
  for (int r = 0; r < n; ++r) {
    const qint64 hi = std::max({e1[r], e2[r], e3[r]}), lo = std::min({e1[r], e2[r], e3[r]});
    spread.push_back(double(hi - lo) / 1e6);
    late.push_back(double(hi - due[size_t(r)]) / 1e6);
  }
  if (spread.empty()) {
    std::printf("no rows arrived\n");
    return 1;
  }
  std::printf("boards: 3, rows: %d, 9600 baud each, messages 3..51 bytes\n", n);
  std::printf("spread between boards' end bytes of a row: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              Percentile(spread, 0.5), Percentile(spread, 0.99), Percentile(spread, 1.0));
  std::printf("latest end byte against the row's due time: median %.3f ms, p99 %.3f ms\n", Percentile(late, 0.5),
              Percentile(late, 0.99));
  return 0;
}
