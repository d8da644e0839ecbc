// pelmora --play to two boards, each a pseudo-terminal: --board 2=DEVICE
// gives board 2 its device for the run, board 2 gets channels 17..32 of the
// file as indices 0..15 (the message of no change where they do not move),
// board 1 its own as always; --board 1= and a board beyond 8 are usage errors.
// pelmora --show plays each item to both boards the same way, and its stop
// now leaves each board the emergency stop's hold and nothing after it.
#include "sequence/EditHistory.h"
#include "sequence/SequenceDb.h"
#include "support/BoardTap.h"
#include "support/Clients.h"
#include "support/Requirement.h"
#include "support/SequenceFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <QTcpServer>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

void StartPlayer(QProcess& p, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(Program(), args);
}

MotionRecord Row(int channel1, int channel17) {
  MotionRecord r;
  r.stepTime = 200;
  r.positions.fill(125);
  r.positions[0] = channel1;
  r.extra.assign(16, 125);
  r.extra[0] = channel17;
  return r;
}

// A sequence file of rows (channel 1, channel 17).
void MakeTwoBoardFile(const QString& path, const QList<QPair<int, int>>& rows) {
  CreateSequenceDatabase(path);
  {
    CEditHistory history(g_recordset);
    for (const auto& r : rows) history.Add(Row(r.first, r.second));
  }
  CloseSequenceDatabase();
}

// The messages in `bytes`, each with its end byte.
QList<QByteArray> Messages(const QByteArray& bytes) {
  QList<QByteArray> out;
  int start = 0;
  for (int i = 0; i < bytes.size(); ++i)
    if (uchar(bytes[i]) == 0xff) {
      out << bytes.mid(start, i + 1 - start);
      start = i + 1;
    }
  return out;
}

// The first `n` messages: each one's time byte and index 0's position
// (items: a rate code of 0xC0 or more, or none, then index and position).
QString IndexZero(const QByteArray& bytes, int n) {
  QStringList out;
  for (const QByteArray& m : Messages(bytes).mid(0, n)) {
    int position = -1;
    for (int i = 2; i + 1 < m.size();) {
      if (uchar(m[i]) >= 0xc0) ++i;
      if (i + 1 >= m.size()) break;
      if (m[i] == 0) position = uchar(m[i + 1]);
      i += 2;
    }
    out << QStringLiteral("%1:%2").arg(int(m[1])).arg(position);
  }
  return out.join(u' ');
}

// The hold: 2, 0, each channel index 0..15 with a position, 255.
bool IsHold(const QByteArray& m) {
  if (m.size() != 35 || m[0] != 2 || m[1] != 0) return false;
  for (int i = 0; i < 16; ++i)
    if (m[2 + 2 * i] != i || uchar(m[3 + 2 * i]) > 250) return false;
  return true;
}

// A free loopback port for --http.
quint16 FreePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

// After message `before` the tap got at most a row already on its way, then the hold, last.
bool HoldIsLast(const CBoardTap& tap, int before) {
  const QList<QByteArray> after = Messages(tap.Bytes()).mid(before);
  if (after.isEmpty() || after.size() > 2 || !IsHold(after.last())) return false;
  return after.size() == 1 || !IsHold(after.first());
}

}  // namespace

class TestShowBoards : public QObject {
  Q_OBJECT
 private slots:
  void eachBoardGetsItsOwnChannels();
  void easedRowHoldsAndJumpsOnBoardTwo();
  void showItemsPlayOnEveryBoard();
  void estopHoldsEveryBoardOfPlay();
  void lostBoardIsReopenedWhileTheOthersPlay();
  void boardOptionsThatAreWrong_data();
  void boardOptionsThatAreWrong();
};

void TestShowBoards::eachBoardGetsItsOwnChannels() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("two.mdb"));
  CreateSequenceDatabase(file);
  {
    CEditHistory history(g_recordset);
    history.Add(Row(10, 10));
    history.Add(Row(10, 10));
    history.Add(Row(10, 240));
  }
  CloseSequenceDatabase();

  CBoardTap board1, board2;
  QProcess p;
  StartPlayer(p, {"--play", file, "--port", board1.pty.SlavePath(), "--board",
                  QStringLiteral("2=") + board2.pty.SlavePath()});
  QVERIFY(p.waitForFinished(20000));
  QCOMPARE(p.exitCode(), 0);
  QVERIFY(board1.WaitForMessages(3));
  QVERIFY(board2.WaitForMessages(3));
  // By hand: 2, 200 div 20, (index, position) of each changed channel (575/s
  // and 1150/s: no rate code), 255; 2, 10, 255 for no change.
  QCOMPARE(board1.Bytes().toHex(' '), QByteArray::fromHex("020a000aff 020aff 020aff").toHex(' '));
  QCOMPARE(board2.Bytes().toHex(' '), QByteArray::fromHex("020a000aff 020aff 020a00f0ff").toHex(' '));
}

// One row of 1000 ms, eased hold-then-jump (缓动 4), moving channel 17 alone
// from 125 to 225: board 2 holds (2, time, 255) through every sub-move but
// the last, which jumps (no rate code that fast); board 1, standing still,
// gets the message of no change with each.
void TestShowBoards::easedRowHoldsAndJumpsOnBoardTwo() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("eased.mdb"));
  CreateSequenceDatabase(file);
  {
    CEditHistory history(g_recordset);
    MotionRecord r = Row(125, 225);
    r.stepTime = 1000;
    history.Add(r);
  }
  CloseSequenceDatabase();
  ExecOnFile(file, QStringLiteral("CREATE TABLE IF NOT EXISTS RowEase(行 INTEGER PRIMARY KEY,缓动 smallint);"
                                  "INSERT INTO RowEase VALUES((SELECT MIN(rowid) FROM DataTable),4)"));

  CBoardTap board1, board2;
  QProcess p;
  StartPlayer(p, {"--play", file, "--port", board1.pty.SlavePath(), "--board",
                  QStringLiteral("2=") + board2.pty.SlavePath()});
  QVERIFY(p.waitForFinished(20000));
  QCOMPARE(p.exitCode(), 0);
  QVERIFY(board2.WaitForMessages(2));
  const QList<QByteArray> one = Messages(board1.Bytes());
  QVERIFY2(one.size() >= 2, qPrintable(board1.Bytes().toHex(' ')));
  QByteArray expected1, expected2;
  int units = 0;
  for (int j = 0; j < one.size(); ++j) {
    const char time = one[j][1];
    units += quint8(time);
    expected1 += QByteArray("\x02", 1) + time + char(0xff);
    expected2 += QByteArray("\x02", 1) + time + (j + 1 < one.size() ? QByteArray() : QByteArray::fromHex("00e1")) +
                 char(0xff);
  }
  QCOMPARE(units, 50);
  QVERIFY(quint8(one.last()[1]) * 20 < 250);
  QCOMPARE(board1.Bytes().toHex(' '), expected1.toHex(' '));
  QVERIFY(board2.WaitForMessages(one.size()));
  QCOMPARE(board2.Bytes().toHex(' '), expected2.toHex(' '));
}

void TestShowBoards::showItemsPlayOnEveryBoard() {
  REQUIRE_TOOL("curl", "curl");
  QTemporaryDir dir;
  MakeTwoBoardFile(dir.filePath(QStringLiteral("a.mdb")), {{10, 30}, {12, 32}});
  MakeTwoBoardFile(dir.filePath(QStringLiteral("b.mdb")), {{50, 70}, {52, 72}});
  const QString show = dir.filePath(QStringLiteral("show.json"));
  {
    QFile f(show);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"startup": {"sequence": "a.mdb"}, "idle": {"sequence": "b.mdb"}})");
  }
  const quint16 http = FreePort();
  CBoardTap board1, board2;
  QProcess p;
  StartPlayer(p, {"--show", show, "--port", board1.pty.SlavePath(), "--board",
                  QStringLiteral("2=") + board2.pty.SlavePath(), "--http", QString::number(http)});
  QVERIFY2(board2.WaitForMessages(6), p.readAllStandardError().constData());
  // Startup, then idle looped, on each board: channel index 0's positions, each row's time 200 div 20.
  QCOMPARE(IndexZero(board1.Bytes(), 6), QStringLiteral("10:10 10:12 10:50 10:52 10:50 10:52"));
  QCOMPARE(IndexZero(board2.Bytes(), 6), QStringLiteral("10:30 10:32 10:70 10:72 10:70 10:72"));

  const int before1 = board1.Messages(), before2 = board2.Messages();
  const HttpAnswer a = Curl(QStringLiteral("http://127.0.0.1:%1/api/show/stop").arg(http),
                            {"-X", "POST", "-H", "Content-Type: application/json", "--data", R"({"how": "now"})"});
  QCOMPARE(a.status, 200);
  QTest::qWait(600);
  // A row already on its way may arrive first; the hold is the last, and the only one.
  for (const auto& [tap, before] : {std::pair{&board1, before1}, std::pair{&board2, before2}})
    QVERIFY2(HoldIsLast(*tap, before), qPrintable(tap->Bytes().toHex(' ')));
  p.terminate();
  QVERIFY(p.waitForFinished(5000));
}

// --play's status names the boards (board 3's device cannot be opened: the
// others play); its emergency stop (the remote's /api/estop) holds board 2 as
// board 1.
void TestShowBoards::estopHoldsEveryBoardOfPlay() {
  REQUIRE_TOOL("curl", "curl");
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("long.mdb"));
  QList<QPair<int, int>> rows;
  for (int i = 0; i < 30; ++i) rows.append({i % 2 ? 40 : 200, i % 2 ? 60 : 180});
  MakeTwoBoardFile(file, rows);
  const quint16 http = FreePort();
  CBoardTap board1, board2;
  QProcess p;
  const QString absent = dir.filePath(QStringLiteral("absent"));
  StartPlayer(p, {"--play", file, "--port", board1.pty.SlavePath(), "--board",
                  QStringLiteral("2=") + board2.pty.SlavePath(), "--board", QStringLiteral("3=") + absent, "--http",
                  QString::number(http)});
  QVERIFY2(board2.WaitForMessages(3), p.readAllStandardError().constData());
  // The status names each board, its device and whether it is open.
  const HttpAnswer status = Curl(QStringLiteral("http://127.0.0.1:%1/api/status").arg(http));
  QCOMPARE(status.status, 200);
  const QJsonArray boards = QJsonDocument::fromJson(status.body).object().value(QStringLiteral("boards")).toArray();
  QCOMPARE(QJsonDocument(boards).toJson(QJsonDocument::Compact),
           QJsonDocument(QJsonArray{QJsonObject{{"board", 1}, {"name", ""}, {"port", board1.pty.SlavePath()}, {"open", true}},
                                    QJsonObject{{"board", 2}, {"name", ""}, {"port", board2.pty.SlavePath()}, {"open", true}},
                                    QJsonObject{{"board", 3}, {"name", ""}, {"port", absent}, {"open", false}}})
               .toJson(QJsonDocument::Compact));
  const int before1 = board1.Messages(), before2 = board2.Messages();
  const HttpAnswer a = Curl(QStringLiteral("http://127.0.0.1:%1/api/estop").arg(http), {"-X", "POST"});
  QCOMPARE(a.status, 200);
  QTest::qWait(600);
  QVERIFY2(HoldIsLast(board1, before1), qPrintable(board1.Bytes().toHex(' ')));
  QVERIFY2(HoldIsLast(board2, before2), qPrintable(board2.Bytes().toHex(' ')));
  p.terminate();
  QVERIFY(p.waitForFinished(5000));
}

// Board 2 behind a link, as the virtual board's: pulled, board 1 plays on;
// back behind the same link, board 2 is reopened and its first message
// carries every channel (it may have restarted).
void TestShowBoards::lostBoardIsReopenedWhileTheOthersPlay() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("loop.mdb"));
  MakeTwoBoardFile(file, {{40, 60}, {200, 180}});
  const QString link = dir.filePath(QStringLiteral("board2"));
  CBoardTap board1;
  auto board2 = std::make_unique<CBoardTap>();
  QVERIFY(PointLink(link, board2->pty.SlavePath()));
  QProcess p;
  StartPlayer(p, {"--play", file, "--loop", "--port", board1.pty.SlavePath(), "--board", QStringLiteral("2=") + link});
  QVERIFY2(board2->WaitForMessages(2), p.readAllStandardError().constData());
  board2->Stop();
  board2->pty.CloseSlave();
  board2->pty.CloseMaster();  // pulled
  const int before = board1.Messages();
  QVERIFY(board1.WaitForMessages(before + 5));

  auto back = std::make_unique<CBoardTap>();
  QVERIFY(PointLink(link, back->pty.SlavePath()));
  QVERIFY2(back->WaitForMessages(1, 5000), p.readAllStandardError().constData());
  const QByteArray first = Messages(back->Bytes()).value(0);
  QList<int> indices;
  for (int i = 2; i + 1 < first.size();) {
    if (uchar(first[i]) >= 0xc0) ++i;
    indices << int(first[i]);
    i += 2;
  }
  QCOMPARE(indices.size(), 16);
  for (int k = 0; k < 16; ++k) QCOMPARE(indices[k], k);
  const int still = board1.Messages();
  QVERIFY(board1.WaitForMessages(still + 2));
  p.terminate();
  QVERIFY(p.waitForFinished(5000));
}

void TestShowBoards::boardOptionsThatAreWrong_data() {
  QTest::addColumn<QString>("board");
  QTest::newRow("board 1") << QStringLiteral("1=/dev/null");
  QTest::newRow("board 1 without a device") << QStringLiteral("1=");
  QTest::newRow("board 9") << QStringLiteral("9=/dev/null");
  QTest::newRow("no device") << QStringLiteral("2=");
  QTest::newRow("no number") << QStringLiteral("/dev/ttyUSB1");
}

void TestShowBoards::boardOptionsThatAreWrong() {
  QFETCH(QString, board);
  QTemporaryDir dir;
  CBoardTap board1;
  QProcess p;
  StartPlayer(p, {"--play", dir.filePath(QStringLiteral("none.mdb")), "--port", board1.pty.SlavePath(), "--board",
                  board});
  QVERIFY(p.waitForFinished(20000));
  QCOMPARE(p.exitCode(), 2);
  QVERIFY2(p.readAllStandardError().contains("--board"), "the usage error names --board");
  QCOMPARE(board1.Bytes(), QByteArray());
}

QTEST_GUILESS_MAIN(TestShowBoards)
#include "tst_show_boards.moc"
