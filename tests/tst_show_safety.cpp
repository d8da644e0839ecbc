// Show mode's safe stop and its start-up: with --home-on-exit a SIGTERM'd run
// sends the home move whole (config.ini's [归位]) and then ends with 0; without
// it nothing follows the rows; values of the safety sections that are ignored
// are named on standard error at the start. The program runs from a folder
// of its own, with config.ini beside it (where a program run from its build
// folder keeps it), against a real pseudo-terminal.
#include "config/ChannelConfig.h"
#include "legacy/JetConvert.h"
#include "sequence/EditHistory.h"
#include "sequence/SequenceDb.h"
#include "support/BoardTap.h"
#include "support/Child.h"
#include "support/Files.h"
#include "support/Requirement.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

const QByteArray kHome("[\xB9\xE9\xCE\xBB]");                // [归位]
const QByteArray kSafety("[\xB0\xB2\xC8\xAB]");              // [安全]
const QByteArray kLeadIn("\xBB\xBA\xC8\xEB\xBA\xC1\xC3\xEB");  // 缓入毫秒
const QByteArray kLimit("[\xCF\xDE\xCB\xD9]");              // [限速]
const QByteArray kBoard2("[\xB0\xE5\x32]");                 // [板2]
QByteArray Ch(int k) { return QByteArray("\xCD\xA8\xB5\xC0") + QByteArray::number(k); }  // 通道k

QString Built() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

// One row of 120 ms holding every channel at 125: from the start-up table it
// moves nothing (02 06 FF each time).
std::vector<MotionRecord> StillRow() {
  std::vector<MotionRecord> rows(1);
  rows[0].stepTime = 120;
  rows[0].positions.fill(125);
  return rows;
}

struct CShow {
  QTemporaryDir dir;
  QProcess p;
  // The program copied into a folder of its own, config.ini the default one followed by `sections`.
  bool Prepare(const QByteArray& sections) {
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    if (!WriteDefaultConfig(config)) return false;
    WriteRaw(config, ReadRaw(config) + sections);
    WriteSequenceFile(dir.filePath(QStringLiteral("still.db")), StillRow());
    return QFile::copy(Built(), Program());
  }
  QString Program() const { return dir.filePath(QStringLiteral("pelmora")); }
  // The sequence instead: one row of 120 ms, board 1 at 125, channel 17 at 60.
  void WriteBoardTwoRow() {
    const QString path = dir.filePath(QStringLiteral("still.db"));
    QFile::remove(path);
    CreateSequenceDatabase(path);
    {
      CEditHistory history(g_recordset);
      MotionRecord r = StillRow()[0];
      r.extra.assign(16, 125);
      r.extra[0] = 60;
      history.Add(r);
    }
    CloseSequenceDatabase();
  }
  void Start(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL"})
      env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(Program(), QStringList{"--play", dir.filePath(QStringLiteral("still.db")), "--loop"} + args);
  }
};

}  // namespace

class TestShowSafety : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Built()).isExecutable(), QStringLiteral("build the program: cmake --build build --target pelmora"));
  }

  void homeOnExit_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("last");  // what follows the rows
    // 2000 ms (no lead-in): duration 100; channel 1 95 down, 47 a second: class 6 down (DB).
    QTest::newRow("SIGTERM with --home-on-exit") << QStringList{"--home-on-exit"} << int(SIGTERM)
                                                 << QByteArray::fromHex("0264db001eff");
    QTest::newRow("SIGTERM without") << QStringList{} << int(SIGTERM) << QByteArray();
    QTest::newRow("SIGINT with --home-on-exit") << QStringList{"--home-on-exit"} << int(SIGINT) << QByteArray();
  }
  void homeOnExit() {
    QFETCH(QStringList, args);
    QFETCH(int, signal);
    QFETCH(QByteArray, last);
    CShow show;
    QVERIFY(show.Prepare(kHome + "\r\n" + Ch(1) + "=30\r\n"));
    CBoardTap tap;
    show.Start(QStringList{"--port", tap.pty.SlavePath()} + args);
    QVERIFY(tap.WaitForMessages(3));
    QVERIFY(SignalChild(show.p, signal));
    QVERIFY(show.p.waitForFinished(5000));
    QCOMPARE(show.p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(show.p.exitCode(), 0);
    QTest::qWait(100);
    const QByteArray got = tap.Bytes();
    const QByteArray rows = got.left(got.size() - last.size());
    QCOMPARE(got.mid(rows.size()).toHex(' '), last.toHex(' '));
    QCOMPARE(rows.size() % 3, 0);
    for (int i = 0; i < rows.size(); i += 3) QCOMPARE(rows.mid(i, 3).toHex(' '), QByteArray("02 06 ff"));
  }

  // Board 2's channels take [归位], [限速] and the lead-in as channels 1..16:
  // the lead-in to the first row (channel 17 65 down over 1000 ms, 65 a
  // second, held to the 50 of its limit: class 6 down, DB), the rows, and at
  // the end the home move to 200 (140 up a second, held to class 6 up, CE).
  void boardTwoTakesLeadInLimitAndHome() {
    CShow show;
    QVERIFY(show.Prepare(kBoard2 + "\r\n" + kSafety + "\r\n" + kLeadIn + "=1000\r\n" + kHome + "\r\n" + Ch(17) +
                         "=200\r\n" + kLimit + "\r\n" + Ch(17) + "=50\r\n"));
    show.WriteBoardTwoRow();
    CBoardTap board1, board2;
    show.Start({"--port", board1.pty.SlavePath(), "--board", QStringLiteral("2=") + board2.pty.SlavePath(),
                "--home-on-exit"});
    QVERIFY2(board2.WaitForMessages(4), show.p.readAllStandardError().constData());
    QVERIFY(SignalChild(show.p, SIGTERM));
    QVERIFY(show.p.waitForFinished(5000));
    QCOMPARE(show.p.exitCode(), 0);
    QTest::qWait(100);
    const QByteArray got = board2.Bytes();
    const QByteArray leadIn = QByteArray::fromHex("0232db003cff"), home = QByteArray::fromHex("0232ce00c8ff");
    QCOMPARE(got.left(leadIn.size()).toHex(' '), leadIn.toHex(' '));
    QCOMPARE(got.right(home.size()).toHex(' '), home.toHex(' '));
    const QByteArray rows = got.mid(leadIn.size(), got.size() - leadIn.size() - home.size());
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.size() % 3, 0);
    for (int i = 0; i < rows.size(); i += 3) QCOMPARE(rows.mid(i, 3).toHex(' '), QByteArray("02 06 ff"));
  }

  // One message at the start names every value ignored; the run goes on without them.
  void ignoredValuesOnStandardError() {
    CShow show;
    QVERIFY(show.Prepare(kSafety + "\r\n" + kLeadIn + "=9999\r\n" + kHome + "\r\n" + Ch(2) + "=300\r\n"));
    CBoardTap tap;
    show.Start({"--port", tap.pty.SlavePath()});
    QVERIFY(tap.WaitForMessages(2));
    QVERIFY(SignalChild(show.p, SIGTERM));
    QVERIFY(show.p.waitForFinished(5000));
    QCOMPARE(show.p.exitCode(), 0);
    const QString err = QString::fromUtf8(show.p.readAllStandardError());
    QVERIFY2(err.contains(QString::fromUtf8("[安全] 缓入毫秒=9999（应为0到5000之间的整数）\n[归位] 通道2=300（应为0到250之间的整数）")),
             qPrintable(err));
    // The lead-in ignored: the rows start at once, as without it.
    QCOMPARE(tap.Bytes().left(3).toHex(' '), QByteArray("02 06 ff"));
  }
};

QTEST_MAIN(TestShowSafety)
#include "tst_show_safety.moc"
