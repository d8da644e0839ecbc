// One playback to three boards, each a pseudo-terminal of its own: each
// board gets only its own channels (indices 0..15, against its own last-sent
// table), a board whose channels do not change gets the message of no
// change, and every board's end byte of a row reaches it (at 9600 baud, from
// its arrival) with the others', not early or late by the difference of
// their messages' line times.
#include "link/BoardWriter.h"
#include "sequence/PlaybackEngine.h"
#include "support/EngineBoard.h"

#include <QtTest>
#include <algorithm>

namespace {

constexpr qint64 kMs = 1000000;
constexpr int kRows = 6;

Pose Uniform(int v) {
  Pose p;
  p.fill(v);
  return p;
}

// A board beyond board 1: its pseudo-terminal, line and writer.
struct ExtraBoard {
  explicit ExtraBoard(CPlaybackEngine& engine) : tap([&engine] { return engine.NowNs(); }) {
    comm.SetDeviceNames(tap.pty.SlavePath(), QString());
    comm.SetPortOpen(true);
    ConfigureBoardLine(comm);
  }
  ~ExtraBoard() { tap.Stop(); }
  CBoardTap tap;
  CMSComm comm;
  CBoardWriter writer{[this](const QByteArray& b) { comm.SetOutput(b); }};
};

// Board 1 swings all 16 channels (125 -> 10 -> 240 ...: 35 bytes a row, no
// rate codes at 200 ms); board 2 moves channel r to 10 in row r (and the one
// before back to 125); board 3 has no pose in any row.
std::vector<PlayRow> Rows() {
  std::vector<PlayRow> rows;
  for (int r = 0; r < kRows; ++r) {
    PlayRow row{200, Uniform(r % 2 == 0 ? 10 : 240), {}, {}};
    Pose board2 = Uniform(125);
    board2[size_t(r)] = 10;
    row.boards.push_back(board2);
    rows.push_back(row);
  }
  return rows;
}

// Board 2's messages, by hand: 2, 200 div 20 = 10, then (index, position) of
// each changed channel (575/s: no rate code), 255.
QByteArray Board2Expected() {
  QByteArray out = QByteArray::fromHex("020a000aff");
  for (int r = 1; r < kRows; ++r) {
    out += QByteArray::fromHex("020a");
    out += char(r - 1);
    out += char(125);
    out += char(r);
    out += char(10);
    out += char(0xff);
  }
  return out;
}

}  // namespace

class TestBoardsPlayback : public QObject {
  Q_OBJECT
 private slots:
  void eachBoardGetsItsOwnChannelsAndEndsTogether();
};

void TestBoardsPlayback::eachBoardGetsItsOwnChannelsAndEndsTogether() {
  CEngineBoard board1;
  ExtraBoard board2(board1.engine), board3(board1.engine);
  board1.engine.SetBoardLines({{2, &board2.writer, 9600}, {3, &board3.writer, 9600}});
  board1.engine.SetRows(Rows());
  PlaybackOptions o;
  o.once = true;
  QVERIFY(board1.engine.Start(0, o));
  QVERIFY(board1.tap.WaitForMessages(kRows));
  QVERIFY(board2.tap.WaitForMessages(kRows));
  QVERIFY(board3.tap.WaitForMessages(kRows));
  board1.engine.Stop();

  QCOMPARE(board2.tap.Bytes().toHex(' '), Board2Expected().toHex(' '));
  QCOMPARE(board3.tap.Bytes().toHex(' '), QByteArray::fromHex("020aff").repeated(kRows).toHex(' '));
  const QByteArray one = board1.tap.Bytes();
  QCOMPARE(one.size(), kRows * 35);
  for (int r = 0; r < kRows; ++r) {
    const QByteArray m = one.mid(r * 35, 35);
    QCOMPARE(quint8(m[0]), quint8(2));
    QCOMPARE(quint8(m[34]), quint8(255));
    for (int k = 0; k < 16; ++k) {
      QCOMPARE(quint8(m[2 + 2 * k]), quint8(k));  // indices 0..15, no other board's channels
      QCOMPARE(quint8(m[3 + 2 * k]), quint8(r % 2 == 0 ? 10 : 240));
    }
  }

  // Board 1's 35 bytes are on the line 33 ms longer than board 3's 3: written
  // together, their ends would be that far apart.
  const QList<qint64> e1 = board1.tap.EndsNs(), e2 = board2.tap.EndsNs(), e3 = board3.tap.EndsNs();
  qint64 worst = 0;
  for (int r = 0; r < kRows; ++r) {
    const qint64 hi = std::max({e1[r], e2[r], e3[r]}), lo = std::min({e1[r], e2[r], e3[r]});
    worst = std::max(worst, hi - lo);
  }
  QVERIFY2(worst < 15 * kMs, qPrintable(QStringLiteral("ends of one row %1 ms apart").arg(double(worst) / kMs)));
}

QTEST_GUILESS_MAIN(TestBoardsPlayback)
#include "tst_boards_playback.moc"
