// Boards 2..8 in config.ini: which are there, their ports, names and
// channels, and what is amiss (a board number outside 2..8, two boards on
// one device, a channel of no board) named once each and ignored, the file
// left as it was.
#include "app/Gbk.h"
#include "config/BoardConfig.h"
#include "config/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The literals are UTF-8 in the source but reach the disk as GBK bytes, so the section names and
// keys are read from the encoding written here.
QByteArray Ini(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// A file that cannot be opened reads as empty, which differs from the bytes of every data row, so
// the comparison with them fails.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

}  // namespace

class TestBoardConfig : public QObject {
  Q_OBJECT
 private slots:
  void boardsAndWhatIsAmiss_data();
  void boardsAndWhatIsAmiss();
  void channelsOfABoard();
};

void TestBoardConfig::boardsAndWhatIsAmiss_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("boards");    // "k=port/name" each, space-separated
  QTest::addColumn<QStringList>("amiss");  // a piece of each problem named, in order
  QTest::newRow("board 1 alone") << Ini("[串口]\r\n端口=/dev/ttyUSB0\r\n[通道1]\r\n名称=a\r\n") << QString()
                                 << QStringList{};
  // Board 3's port is written with a space on each side and expected without them; having no 名称,
  // it ends in a bare slash.
  QTest::newRow("two boards") << Ini("[板2]\r\n端口=/dev/ttyUSB1\r\n名称=左臂\r\n[板3]\r\n端口= /dev/ttyUSB2 \r\n")
                              << QStringLiteral("2=/dev/ttyUSB1/左臂 3=/dev/ttyUSB2/") << QStringList{};
  // The section alone makes the board exist, with an empty port.
  QTest::newRow("a board without a port") << Ini("[板4]\r\n") << QStringLiteral("4=/") << QStringList{};
  // [板02] is refused although its value is 2: the leading zero makes it another section name, and
  // [板2] still counts. The problems are expected in text order (02, 1, 9), not in file order (1,
  // 9, 02).
  QTest::newRow("numbers outside 2..8") << Ini("[板1]\r\n端口=x\r\n[板9]\r\n[板02]\r\n[板2]\r\n")
                                        << QStringLiteral("2=/")
                                        << QStringList{QStringLiteral("[板02]"), QStringLiteral("[板1]"),
                                                       QStringLiteral("[板9]")};
  QTest::newRow("board 1's device") << Ini("[串口]\r\n端口=/dev/ttyUSB0\r\n[板2]\r\n端口=/dev/ttyUSB0\r\n")
                                    << QString() << QStringList{QStringLiteral("[板2]")};
  // Board 2 keeps the device they share and board 5 is dropped; board 6 is unaffected.
  QTest::newRow("two boards on one device")
      << Ini("[板2]\r\n端口=/dev/ttyUSB1\r\n[板5]\r\n端口=/dev/ttyUSB1\r\n[板6]\r\n端口=/dev/ttyUSB6\r\n")
      << QStringLiteral("2=/dev/ttyUSB1/ 6=/dev/ttyUSB6/") << QStringList{QStringLiteral("[板5]")};
  // Each board has 16 channels, so board 2 covers 17..32 and 32 passes. 33 would need board 3, 129
  // lies beyond board 8's last channel, 128, and 16 is board 1's, so it is not reported.
  QTest::newRow("a channel of no board") << Ini("[板2]\r\n[通道32]\r\n[通道33]\r\n[通道129]\r\n[通道16]\r\n")
                                         << QStringLiteral("2=/")
                                         << QStringList{QStringLiteral("[通道129]"), QStringLiteral("[通道33]")};
}

void TestBoardConfig::boardsAndWhatIsAmiss() {
  QFETCH(QByteArray, file);
  QFETCH(QString, boards);
  QFETCH(QStringList, amiss);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(file);
  f.close();
  CIniFile ini;
  ini.SetFileName(path);
  const BoardSettings s = ReadBoardSettings(ini.Read(), QStringLiteral("/dev/ttyUSB0"));
  QStringList got;
  // Port and name go in with one arg() call, so a percent sign in the port is not taken for a
  // placeholder.
  for (const BoardConfig& b : s.boards) got << QStringLiteral("%1=%2/%3").arg(b.number).arg(b.port, b.name);
  QCOMPARE(got.join(u' '), boards);
  // The sizes must match before the loop, which indexes both lists.
  QCOMPARE(s.problems.size(), amiss.size());
  for (int i = 0; i < amiss.size(); ++i) QVERIFY2(s.problems[i].contains(amiss[i]), qPrintable(s.problems[i]));
  QCOMPARE(s.ProblemText().isEmpty(), amiss.isEmpty());
  QCOMPARE(ReadAll(path), file);  // nothing written back
}

void TestBoardConfig::channelsOfABoard() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(Ini("[板3]\r\n端口=/dev/ttyACM0\r\n[通道33]\r\n名称=颈\r\n最大极限=200\r\n最小极限=20\r\n中位=99\r\n"));
  f.close();
  CIniFile ini;
  ini.SetFileName(path);
  const BoardSettings s = ReadBoardSettings(ini.Read(), QString());
  QCOMPARE(int(s.boards.size()), 1);
  const BoardConfig& b = s.boards.front();
  // Two boards of 16 channels come before board 3: 2 * 16 + 1 = 33.
  QCOMPARE(b.FirstChannel(), 33);
  QCOMPARE(b.channels[0].name, QStringLiteral("颈"));
  QCOMPARE(b.channels[0].maxLimit, 200);
  QCOMPARE(b.channels[0].minLimit, 20);
  QCOMPARE(b.channels[0].centre, 99);
  QCOMPARE(b.channels[15].name, QStringLiteral("通道48"));  // no section: a new channel's defaults
  QCOMPARE(b.channels[15].centre, 125);
  QCOMPARE(s.HighestBoard(), 3);
  // Channels 17..48: board 2 is not there, its channels at the defaults; then board 3's.
  const std::vector<int> centres = s.ExtraCentres();
  QCOMPARE(int(centres.size()), 32);
  QCOMPARE(centres[0], 125);
  // Index 0 is channel 17, so index 16 is channel 33, whose 中位 is 99.
  QCOMPARE(centres[16], 99);
}

// No display is needed: the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestBoardConfig)
#include "tst_board_config.moc"
