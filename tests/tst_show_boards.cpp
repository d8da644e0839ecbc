// pelmora --play to two boards, each a pseudo-terminal: --board 2=DEVICE
// gives board 2 its device for the run, board 2 gets channels 17..32 of the
// file as indices 0..15 (the message of no change where they do not move),
// board 1 its own as always; --board 1= and a board beyond 8 are usage errors.
#include "sequence/EditHistory.h"
#include "sequence/SequenceDb.h"
#include "support/BoardTap.h"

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

}  // namespace

class TestShowBoards : public QObject {
  Q_OBJECT
 private slots:
  void eachBoardGetsItsOwnChannels();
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
