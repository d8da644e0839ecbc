// The window with a second board: --board 2=DEVICE gives board 2 its device
// for the run (config.ini's [板2] has none), and the remote's status names it; 归位 sends board 2 its own home
// pose ([归位] 通道17) as board 1 gets its own, and 急停 leaves board 2 the
// hold as board 1. The program runs from a folder of its own, config.ini
// beside it, driven through its HTTP remote with curl, each board a
// pseudo-terminal.
#include "config/ChannelConfig.h"
#include "support/BoardTap.h"
#include "support/Clients.h"
#include "support/Files.h"
#include "support/Requirement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kBoard2("[\xB0\xE5\x32]");   // [板2]
const QByteArray kHome("[\xB9\xE9\xCE\xBB]");  // [归位]
QByteArray Ch(int k) { return QByteArray("\xCD\xA8\xB5\xC0") + QByteArray::number(k); }  // 通道k

QString Built() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

quint16 FreePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

// The hold: 2, 0, each channel index 0..15 with a position, 255.
bool IsHold(const QByteArray& m) {
  if (m.size() != 35 || m[0] != 2 || m[1] != 0) return false;
  for (int i = 0; i < 16; ++i)
    if (m[2 + 2 * i] != i || uchar(m[3 + 2 * i]) > 250) return false;
  return true;
}

}  // namespace

class TestWindowRemoteBoards : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Built()).isExecutable(), QStringLiteral("build the program: cmake --build build --target pelmora"));
  }

  // 归位: 2000 ms (no lead-in), channel 17 from 125 to 200, 37 a second:
  // class 6 up (CE). 急停 then: the hold, last.
  void homeAndHoldOnBoardTwo() {
    REQUIRE_TOOL("curl", "curl");
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    QVERIFY(WriteDefaultConfig(config));
    WriteRaw(config, ReadRaw(config) + kBoard2 + "\r\n" + kHome + "\r\n" + Ch(17) + "=200\r\n");
    const QString program = dir.filePath(QStringLiteral("pelmora"));
    QVERIFY(QFile::copy(Built(), program));
    CBoardTap board1, board2;
    const quint16 http = FreePort();
    QProcess p;
    p.start(program, {"--port", board1.pty.SlavePath(), "--board", QStringLiteral("2=") + board2.pty.SlavePath(),
                      "--http", QString::number(http), "--lang", "zh"});
    QVERIFY(p.waitForStarted());
    const QString api = QStringLiteral("http://127.0.0.1:%1/api/").arg(http);
    HttpAnswer a;
    for (int i = 0; i < 100 && a.status != 200; ++i) {
      a = Curl(api + QStringLiteral("status"), {});
      if (a.status != 200) QTest::qWait(100);
    }
    QCOMPARE(a.status, 200);
    // The status names the boards, their devices and that they are open.
    const QJsonArray boards = QJsonDocument::fromJson(a.body).object().value(QStringLiteral("boards")).toArray();
    QCOMPARE(boards.size(), 2);
    QCOMPARE(boards[1].toObject().value(QStringLiteral("board")).toInt(), 2);
    QCOMPARE(boards[1].toObject().value(QStringLiteral("port")).toString(), board2.pty.SlavePath());
    QVERIFY(boards[1].toObject().value(QStringLiteral("open")).toBool());
    QCOMPARE(boards[0].toObject().value(QStringLiteral("port")).toString(), board1.pty.SlavePath());
    QCOMPARE(Curl(api + QStringLiteral("home"), {"-X", "POST"}).status, 200);
    QVERIFY2(board2.WaitForMessages(1), p.readAllStandardError().constData());
    QCOMPARE(board2.Bytes().toHex(' '), QByteArray::fromHex("0264ce00c8ff").toHex(' '));
    QCOMPARE(Curl(api + QStringLiteral("estop"), {"-X", "POST"}).status, 200);
    QVERIFY(board2.WaitForMessages(2));
    QTest::qWait(300);
    const QByteArray got = board2.Bytes();
    QCOMPARE(board2.Messages(), 2);
    QVERIFY2(IsHold(got.mid(6)), qPrintable(got.toHex(' ')));
    p.terminate();
    QVERIFY(p.waitForFinished(10000));
  }
};

QTEST_GUILESS_MAIN(TestWindowRemoteBoards)
#include "tst_window_remote_boards.moc"
