// The home pose, the lead-in and the speed limits through a real config.ini
// in GBK: what each value gives, the values ignored and the one message that
// names them, and the keys written back with every other byte as it was.
#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "link/BoardWriter.h"
#include "config/BoardConfig.h"
#include "safety/BoardSafety.h"
#include "safety/SafetySettings.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// The names as the GBK bytes the file holds.
const QByteArray kTongDao("\xCD\xA8\xB5\xC0");              // 通道
const QByteArray kHome("[\xB9\xE9\xCE\xBB]");                // [归位]
const QByteArray kSafety("[\xB0\xB2\xC8\xAB]");              // [安全]
const QByteArray kLeadIn("\xBB\xBA\xC8\xEB\xBA\xC1\xC3\xEB");  // 缓入毫秒
const QByteArray kLimit("[\xCF\xDE\xCB\xD9]");               // [限速]

// The 16 default channel sections, channel 7 limited to 40..200 with 中位 90.
QByteArray Channels() {
  QByteArray out;
  for (int k = 1; k <= 16; ++k) {
    const QByteArray s = kTongDao + QByteArray::number(k);
    out += "[" + s + "]\r\n" + "\xC3\xFB\xB3\xC6=" + s + "\r\n";  // 名称
    out += QByteArray("\xD7\xEE\xB4\xF3\xBC\xAB\xCF\xDE=") + (k == 7 ? "200" : "250") + "\r\n";  // 最大极限
    out += QByteArray("\xD7\xEE\xD0\xA1\xBC\xAB\xCF\xDE=") + (k == 7 ? "40" : "0") + "\r\n";     // 最小极限
    out += QByteArray("\xD6\xD0\xCE\xBB=") + (k == 7 ? "90" : "125") + "\r\n";                 // 中位
  }
  return out;
}

QByteArray Ch(int k) { return kTongDao + QByteArray::number(k); }

using Values = QList<QPair<int, int>>;  // channel, value
}  // namespace

class TestSafetySettings : public QObject {
  Q_OBJECT
 private slots:
  void reading_data() {
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<Values>("home");
    QTest::addColumn<int>("leadIn");  // 0: off
    QTest::addColumn<Values>("limits");
    QTest::addColumn<QString>("message");
    QTest::newRow("none of the sections") << QByteArray() << Values{} << 0 << Values{} << QString();
    QTest::newRow("all three") << kHome + "\r\n" + Ch(1) + "=30\r\n" + Ch(16) + " = 200 \r\n" + Ch(7) + "=40\r\n" +
                                      kSafety + "\r\n" + kLeadIn + "=1500\r\n" + kLimit + "\r\n" + Ch(2) + "=50\r\n" +
                                      Ch(3) + "=1\r\n" + Ch(4) + "=400\r\n"
                               << Values{{1, 30}, {7, 40}, {16, 200}} << 1500 << Values{{2, 50}, {3, 1}, {4, 400}}
                               << QString();
    QTest::newRow("empty values are none") << kHome + "\n" + Ch(1) + "=\n" + kSafety + "\n" + kLeadIn + "=\n" +
                                                  kLimit + "\n" + Ch(2) + "=\n"
                                           << Values{} << 0 << Values{} << QString();
    QTest::newRow("a lead-in of 0 is off") << kSafety + "\r\n" + kLeadIn + "=0\r\n" << Values{} << 0 << Values{}
                                           << QString();
    QTest::newRow("out of range, named in one message")
        << kHome + "\r\n" + Ch(3) + "=251\r\n" + Ch(7) + "=39\r\n" + Ch(8) + "=-1\r\n" + Ch(9) + "=250\r\n" + kSafety +
               "\r\n" + kLeadIn + "=5001\r\n" + kLimit + "\r\n" + Ch(5) + "=0\r\n" + Ch(6) + "=401\r\n" + Ch(10) +
               "=7\r\n"
        << Values{{9, 250}} << 0 << Values{{10, 7}}
        << QString::fromUtf8("config.ini 中下列安全设置超出范围，已忽略：\n"
                             "[安全] 缓入毫秒=5001（应为0到5000之间的整数）\n"
                             "[归位] 通道3=251（应为0到250之间的整数）\n"
                             "[归位] 通道7=39（应为40到200之间的整数）\n"
                             "[归位] 通道8=-1（应为0到250之间的整数）\n"
                             "[限速] 通道5=0（应为1到400之间的整数）\n"
                             "[限速] 通道6=401（应为1到400之间的整数）");
    QTest::newRow("not integers") << kHome + "\r\n" + Ch(2) + "=12abc\r\n" + kLimit + "\r\n" + Ch(2) + "=fast\r\n"
                                  << Values{} << 0 << Values{}
                                  << QString::fromUtf8("config.ini 中下列安全设置超出范围，已忽略：\n"
                                                       "[归位] 通道2=12abc（应为0到250之间的整数）\n"
                                                       "[限速] 通道2=fast（应为1到400之间的整数）");
  }
  void reading() {
    QFETCH(QByteArray, sections);
    QFETCH(Values, home);
    QFETCH(int, leadIn);
    QFETCH(Values, limits);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    WriteRaw(path, Channels() + sections);
    CIniFile ini;
    ini.SetFileName(path);
    const SafetyRead read = ReadSafetySettings(ini.Read());
    SafetySettings expected;
    for (const auto& [k, v] : home) expected.home[size_t(k - 1)] = v;
    for (const auto& [k, v] : limits) expected.speedLimit[size_t(k - 1)] = v;
    if (leadIn) expected.leadInMs = leadIn;
    QCOMPARE(read.settings.home, expected.home);
    QCOMPARE(read.settings.speedLimit, expected.speedLimit);
    QCOMPARE(read.settings.leadInMs, expected.leadInMs);
    QCOMPARE(SafetyProblemsText(read.problems), message);
    QCOMPARE(ReadRaw(path), Channels() + sections);  // reading writes nothing
  }

  // Board 2's channels 17..32 take the same keys: 通道17's home within its
  // own limits (通道17 40..200, 中位 90), 通道18's limit, the rest their 中位
  // and no limit; what is out of range is named as channel 1..16's is.
  void boardTwoReadsAsBoardOne() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    const QByteArray board2 = QByteArray("[\xB0\xE5\x32]\r\n[") + Ch(17) +
                              "]\r\n\xD7\xEE\xB4\xF3\xBC\xAB\xCF\xDE=200\r\n\xD7\xEE\xD0\xA1\xBC\xAB\xCF\xDE=40\r\n"
                              "\xD6\xD0\xCE\xBB=90\r\n";
    const QByteArray sections = kHome + "\r\n" + Ch(17) + "=30\r\n" + Ch(18) + "=60\r\n" + Ch(1) + "=20\r\n" +
                                kLimit + "\r\n" + Ch(18) + "=50\r\n" + Ch(19) + "=401\r\n";
    WriteRaw(path, Channels() + board2 + sections);
    CIniFile ini;
    ini.SetFileName(path);
    const CIniSnapshot now = ini.Read();
    const BoardSettings boards = ReadBoardSettings(now, QString());
    QList<SafetyProblem> problems;
    const std::vector<BoardSafety> read = ReadBoardsSafety(now, boards, &problems);
    QCOMPARE(int(read.size()), 1);
    QCOMPARE(read[0].board, 2);
    Pose home;
    home.fill(125);
    home[0] = 90;  // 30 is below 通道17's lower limit: its 中位
    home[1] = 60;
    QCOMPARE(read[0].home, home);
    SpeedLimit::Limits limits{};
    limits[1] = 50;
    QCOMPARE(read[0].settings.speedLimit, limits);
    QCOMPARE(SafetyProblemsText(problems), QString::fromUtf8("config.ini 中下列安全设置超出范围，已忽略：\n"
                                                             "[归位] 通道17=30（应为40到200之间的整数）\n"
                                                             "[限速] 通道19=401（应为1到400之间的整数）"));
  }

  // Missing keys take the channel's 中位; the home move lasts the lead-in,
  // 2000 ms when it is off.
  void homePose() {
    std::array<ChannelConfig, kChannelCount> channels;
    for (int k = 1; k <= kChannelCount; ++k) channels[size_t(k - 1)] = DefaultChannelConfig(k);
    channels[6].centre = 90;
    channels[7].centre = 300;  // a 中位 beyond what a message carries
    SafetySettings s;
    s.home[0] = 30;
    s.home[15] = 250;
    const Pose expected{30, 125, 125, 125, 125, 125, 90, 250, 125, 125, 125, 125, 125, 125, 125, 250};
    QCOMPARE(HomePose(s, channels), expected);
    QCOMPARE(HomeMoveMs(s), 2000);
    s.leadInMs = 800;
    QCOMPARE(HomeMoveMs(s), 800);
  }

  // The home move through the one writer from the start-up table (all 125),
  // bytes worked out by hand: channel 1 to 30 (95 down), channel 16 to 250
  // (125 up).
  void homeMoveBytes_data() {
    QTest::addColumn<int>("leadIn");
    QTest::addColumn<QByteArray>("bytes");
    // 2000 ms: duration 100; 95 / 2 s = 47, falling class 6 (219); 125 / 2 s = 62, rising class 7 (207).
    QTest::newRow("lead-in off") << 0 << QByteArray::fromHex("0264db001ecf0ffaff");
    // 800 ms: duration 40; 95 / 0.8 s = 118, falling class 8 (221); 125 / 0.8 s = 156, rising class 9 (209).
    QTest::newRow("lead-in 800") << 800 << QByteArray::fromHex("0228dd001ed10ffaff");
  }
  void homeMoveBytes() {
    QFETCH(int, leadIn);
    QFETCH(QByteArray, bytes);
    std::array<ChannelConfig, kChannelCount> channels;
    for (int k = 1; k <= kChannelCount; ++k) channels[size_t(k - 1)] = DefaultChannelConfig(k);
    SafetySettings s;
    s.home[0] = 30;
    s.home[15] = 250;
    if (leadIn) s.leadInMs = leadIn;
    QList<QByteArray> line;
    CBoardWriter writer([&line](const QByteArray& b) { line << b; });
    writer.SendPoseWithRamp(HomePose(s, channels), HomeMoveMs(s));
    QCOMPARE(line, QList<QByteArray>{bytes});
  }

  // Written back through the store: only the keys whose value changes, each
  // line of the file otherwise as it was (its own line end, text between the
  // sections, a key the program does not know).
  void writing_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Values>("home");
    QTest::addColumn<int>("leadIn");
    QTest::addColumn<Values>("limits");
    QTest::addColumn<QByteArray>("after");
    const QByteArray own = kHome + "\n" + Ch(1) + "=30\n" + "  note without equals\n" + Ch(2) + "=abc\n" + kLimit +
                           "\r\n" + Ch(3) + " = 50\r\n" + "other=1\r\n";
    const QByteArray clean = kHome + "\n" + Ch(1) + "=30\n" + "  note without equals\n" + kLimit + "\r\n" + Ch(3) +
                             " = 50\r\n" + kSafety + "\r\n" + kLeadIn + "=0\r\n";
    QTest::newRow("nothing changes: no byte") << clean << Values{{1, 30}} << 0 << Values{{3, 50}} << clean;
    QTest::newRow("a change, a clean-up, a removal, new keys")
        << own << Values{{1, 40}, {5, 0}} << 2500 << Values{}
        << kHome + "\n" + Ch(1) + "=40\n" + "  note without equals\n" + Ch(2) + "=\n" + Ch(5) + "=0\r\n" + kLimit +
               "\r\n" + Ch(3) + "=\r\n" + "other=1\r\n" + kSafety + "\r\n" + kLeadIn + "=2500\r\n";
    QTest::newRow("into a file without the sections")
        << QByteArray() << Values{{16, 200}} << 0 << Values{{1, 8}}
        << kHome + "\r\n" + Ch(16) + "=200\r\n" + kLimit + "\r\n" + Ch(1) + "=8\r\n";
  }
  void writing() {
    QFETCH(QByteArray, before);
    QFETCH(Values, home);
    QFETCH(int, leadIn);
    QFETCH(Values, limits);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    WriteRaw(path, Channels() + before);
    SafetySettings s;
    for (const auto& [k, v] : home) s.home[size_t(k - 1)] = v;
    for (const auto& [k, v] : limits) s.speedLimit[size_t(k - 1)] = v;
    if (leadIn) s.leadInMs = leadIn;
    CIniFile ini;
    UseConfigFile(ini, path);
    const QList<IniEdit> edits = SafetyEdits(ini.Read(), s);
    QVERIFY(ini.WriteStrings(edits));
    QCOMPARE(ReadRaw(path), Channels() + after);
    // What was written reads back as what was meant.
    const SafetyRead read = ReadSafetySettings(ini.Read());
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.settings.home, s.home);
    QCOMPARE(read.settings.speedLimit, s.speedLimit);
    QCOMPARE(read.settings.leadInMs, s.leadInMs);
  }
};

QTEST_GUILESS_MAIN(TestSafetySettings)
#include "tst_safety_settings.moc"
