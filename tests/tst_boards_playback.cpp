// One playback to three boards, each a pseudo-terminal of its own: each
// board gets only its own channels (indices 0..15, against its own last-sent
// table), a board whose channels do not change gets the message of no
// change, and every board's end byte of a row reaches it (at 9600 baud, from
// its arrival) with the others', not early or late by the difference of
// their messages' line times.
#include "link/BoardWriter.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/PlaybackEngine.h"
#include "support/EngineBoard.h"

#include <QtTest>
#include <algorithm>
#include <cmath>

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

// Each message's time byte and channel index 0's position after it
// (items: a rate code of 201 or more, or none, then index and position; a
// message without index 0 leaves it where it was).
QList<QPair<int, int>> TimesAndIndexZero(const QByteArray& bytes, int from) {
  QList<QPair<int, int>> out;
  int position = from;
  for (int i = 0; i + 1 < bytes.size();) {
    const int time = quint8(bytes[i + 1]);
    int j = i + 2;
    for (; j < bytes.size() && quint8(bytes[j]) != 0xff; j += 2) {
      if (quint8(bytes[j]) >= 201) ++j;
      if (bytes[j] == 0) position = quint8(bytes[j + 1]);
    }
    out.append({time, position});
    i = j + 1;
  }
  return out;
}

}  // namespace

class TestBoardsPlayback : public QObject {
  Q_OBJECT
 private slots:
  void eachBoardGetsItsOwnChannelsAndEndsTogether();
  void easedRowEasesBoardTwoOnBoardOnesSubMoves();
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

// One row of 1000 ms eased in: board 1's channel 1 from 125 to 225, board
// 2's from 125 to 200. Board 2 gets a message with each of board 1's, with
// its time, at where x² puts it at that message's end (the last: 200).
void TestBoardsPlayback::easedRowEasesBoardTwoOnBoardOnesSubMoves() {
  CEngineBoard board1;
  ExtraBoard board2(board1.engine);
  board1.engine.SetBoardLines({{2, &board2.writer, 9600}});
  PlayRow row{1000, Uniform(125), {}, {Uniform(125)}};
  row.pose[0] = 225;
  row.boards[0][0] = 200;
  std::vector<PlayRow> rows{row};
  AttachSubMoves(rows, {Ease::In});
  const int subs = int(rows[0].subMoves.size());
  QVERIFY2(subs >= 3, "the ease is baked into sub-moves");
  board1.engine.SetRows(rows);
  PlaybackOptions o;
  o.once = true;
  QVERIFY(board1.engine.Start(0, o));
  QVERIFY(board1.tap.WaitForMessages(subs));
  QVERIFY(board2.tap.WaitForMessages(subs));
  board1.engine.Stop();

  const QList<QPair<int, int>> one = TimesAndIndexZero(board1.tap.Bytes(), 125);
  QCOMPARE(one.size(), subs);
  QList<QPair<int, int>> expected;
  int atMs = 0;
  for (const auto& [time, position] : one) {
    atMs += time * 20;
    const double x = atMs / 1000.0;
    expected.append({time, atMs >= 1000 ? 200 : 125 + int(std::lround(75 * x * x))});
  }
  QCOMPARE(atMs, 1000);
  QCOMPARE(TimesAndIndexZero(board2.tap.Bytes(), 125), expected);
}

QTEST_GUILESS_MAIN(TestBoardsPlayback)
#include "tst_boards_playback.moc"
