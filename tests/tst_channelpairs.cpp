// Mirror twins and linked channels without a window: the reflection, the
// mirrored pose, the derived values of linked channels, the checks that name
// the channel at fault, and [镜像]/[联动] through a real config.ini.
#include "app/Gbk.h"
#include "config/ChannelPairs.h"
#include "config/IniFile.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
ChannelConfig Ch(int centre, int lo = 0, int hi = 250) {
  ChannelConfig c;
  c.centre = centre;
  c.minLimit = lo;
  c.maxLimit = hi;
  return c;
}

// Every channel 0..250 at 125, with the given exceptions.
ChannelPairs Geometry(std::initializer_list<std::pair<int, ChannelConfig>> odd = {}) {
  ChannelPairs p;
  p.channels.fill(Ch(125));
  for (const auto& [k, c] : odd) p.channels[size_t(k - 1)] = c;
  return p;
}

Pose Iota(int base) {
  Pose p;
  for (int k = 1; k <= 16; ++k) p[size_t(k - 1)] = base + k;
  return p;
}
}  // namespace

Q_DECLARE_METATYPE(ChannelConfig)

class TestChannelPairs : public QObject {
  Q_OBJECT
 private slots:
  void reflection_data() {
    QTest::addColumn<ChannelConfig>("from");
    QTest::addColumn<ChannelConfig>("to");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("expected");
    QTest::newRow("same centres") << Ch(125) << Ch(125) << 200 << 50;
    QTest::newRow("125 into 100") << Ch(125) << Ch(100) << 150 << 75;
    QTest::newRow("100 into 125") << Ch(100) << Ch(125) << 60 << 165;
    QTest::newRow("upper limit reached") << Ch(125) << Ch(100, 10, 180) << 20 << 180;
    QTest::newRow("lower limit reached") << Ch(125) << Ch(100, 10, 180) << 230 << 10;
    QTest::newRow("at the centre") << Ch(125) << Ch(100) << 125 << 100;
    QTest::newRow("limits crossed pin the lower") << Ch(125) << Ch(100, 90, 80) << 125 << 90;
  }
  void reflection() {
    QFETCH(ChannelConfig, from);
    QFETCH(ChannelConfig, to);
    QFETCH(int, p);
    QFETCH(int, expected);
    QCOMPARE(MirrorPosition(p, from, to), expected);
  }

  // 1 and 2 twins (centres 125 and 100, 2 limited to 40..200), 5 on the
  // centre line (key 通道5=5), 9 and 12 twins named from 12's key; the rest
  // keep their values.
  void mirroredPose() {
    ChannelPairs pairs = Geometry({{2, Ch(100, 40, 200)}, {5, Ch(120)}});
    pairs.mirror[0] = 2;
    pairs.mirror[4] = 5;
    pairs.mirror[11] = 9;
    QVERIFY(CheckChannelPairs(pairs).ok());
    Pose pose = Iota(100);  // channel k at 100 + k
    pose[0] = 10;           // 1 far down: 2 would go to 215, held at 200
    pose[1] = 130;          // 2 up by 30 from 100: 1 goes down by 30 from 125
    Pose expected = pose;
    expected[0] = 95;
    expected[1] = 200;
    expected[4] = 2 * 120 - 105;
    expected[8] = 250 - 112;
    expected[11] = 250 - 109;
    QCOMPARE(MirrorPose(pose, pairs), expected);
    QCOMPARE(MirrorPose(MirrorPose(Iota(100), pairs), pairs), Iota(100));  // its own inverse within limits
  }

  void links_data() {
    QTest::addColumn<int>("link");  // channel 3 follows this (±1)
    QTest::addColumn<ChannelConfig>("own");
    QTest::addColumn<int>("source");  // channel 1's position (centre 125)
    QTest::addColumn<int>("expected");
    QTest::newRow("same way") << 1 << Ch(100) << 150 << 125;
    QTest::newRow("opposite") << -1 << Ch(100) << 150 << 75;
    QTest::newRow("held at the upper limit") << 1 << Ch(100, 0, 110) << 150 << 110;
    QTest::newRow("held at the lower limit") << -1 << Ch(100, 80, 250) << 150 << 80;
  }
  void links() {
    QFETCH(int, link);
    QFETCH(ChannelConfig, own);
    QFETCH(int, source);
    QFETCH(int, expected);
    ChannelPairs pairs = Geometry({{3, own}});
    pairs.link[2] = link;
    Pose pose = Iota(0);
    pose[0] = source;
    ApplyLinks(pose, pairs);
    QCOMPARE(pose[2], expected);
    Pose others = Iota(0);
    others[0] = source;
    others[2] = expected;
    QCOMPARE(pose, others);  // nothing else moves
  }

  // Each set that cannot be used names the channel at fault.
  void refusals_data() {
    QTest::addColumn<QList<int>>("mirror");  // pairs of key, value
    QTest::addColumn<QList<int>>("link");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channel");
    using K = PairProblem::Kind;
    QTest::newRow("twin 17") << QList<int>{4, 17} << QList<int>{} << int(K::OutOfRange) << 4;
    QTest::newRow("twin -2") << QList<int>{6, -2} << QList<int>{} << int(K::OutOfRange) << 6;
    QTest::newRow("link to 0-less -20") << QList<int>{} << QList<int>{7, -20} << int(K::OutOfRange) << 7;
    QTest::newRow("linked to itself") << QList<int>{} << QList<int>{8, 8} << int(K::LinkedToItself) << 8;
    QTest::newRow("linked to itself, minus") << QList<int>{} << QList<int>{8, -8} << int(K::LinkedToItself) << 8;
    QTest::newRow("link to a linked channel") << QList<int>{} << QList<int>{3, 5, 5, -6} << int(K::LinkToLinked)
                                              << 3;
    QTest::newRow("two pairs") << QList<int>{1, 2, 3, 2} << QList<int>{} << int(K::TwoPairs) << 2;
    QTest::newRow("centre line and a twin") << QList<int>{9, 9, 10, 9} << QList<int>{} << int(K::TwoPairs) << 9;
  }
  void refusals() {
    QFETCH(QList<int>, mirror);
    QFETCH(QList<int>, link);
    QFETCH(int, kind);
    QFETCH(int, channel);
    ChannelPairs pairs = Geometry();
    for (int i = 0; i < mirror.size(); i += 2) pairs.mirror[size_t(mirror[i] - 1)] = mirror[i + 1];
    for (int i = 0; i < link.size(); i += 2) pairs.link[size_t(link[i] - 1)] = link[i + 1];
    const PairProblem p = CheckChannelPairs(pairs);
    QCOMPARE(int(p.kind), kind);
    QCOMPARE(p.channel, channel);
    QVERIFY2(PairProblemText(p).contains(QStringLiteral("通道%1").arg(channel)), qPrintable(PairProblemText(p)));
    // What the program uses of it leaves the offending section out whole; the rest is usable.
    QVERIFY(CheckChannelPairs(UsableChannelPairs(pairs)).ok());
  }

  void bothKeysOfOnePairAreOnePair() {
    ChannelPairs pairs = Geometry();
    pairs.mirror[0] = 2;
    pairs.mirror[1] = 1;
    QVERIFY(CheckChannelPairs(pairs).ok());
    QCOMPARE(MirrorPartner(pairs, 2), 1);
  }

  // The pairs written into a config.ini that has other sections: every byte
  // of it kept, the new sections after it, read back as written; a change
  // that leaves the pairs as they are writes nothing.
  void roundTripThroughConfigIni() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QByteArray before = ToGbk(QStringLiteral("[通道1]\r\n名称=左肩\r\n最大极限=250\r\n最小极限=0\r\n中位=125\r\n"
                                                   "[通道2]\r\n名称=右肩\r\n最大极限=200\r\n最小极限=0\r\n中位=100\r\n"
                                                   "[串口]\r\n端口=/dev/ttyUSB0\r\n"));
    WriteRaw(path, before);
    CIniFile ini;
    ini.SetFileName(path);
    const ChannelPairs read = ReadChannelPairs(ini.Read());
    QCOMPARE(read.channels[1].centre, 100);
    QCOMPARE(ChannelPairEdits(read, read).size(), 0);
    ChannelPairs changed = read;
    SetMirror(changed, 1, 2);
    SetMirror(changed, 7, 7);
    SetLink(changed, 4, -3);
    QVERIFY(ini.WriteStrings(ChannelPairEdits(read, changed)));
    const QByteArray after = ReadRaw(path);
    QVERIFY(after.startsWith(before));
    QCOMPARE(after.mid(before.size()),
             ToGbk(QStringLiteral("[镜像]\r\n通道1=2\r\n通道7=7\r\n[联动]\r\n通道4=-3\r\n")));
    const ChannelPairs back = ReadChannelPairs(ini.Read());
    QCOMPARE(back.mirror, changed.mirror);
    QCOMPARE(back.link, changed.link);
    QCOMPARE(MirrorPartner(back, 2), 1);
    // Channel 2 takes 3 as its twin: 通道1=2 goes (empty), 通道2=3 comes.
    ChannelPairs moved = back;
    SetMirror(moved, 2, 3);
    QVERIFY(ini.WriteStrings(ChannelPairEdits(back, moved)));
    const ChannelPairs again = ReadChannelPairs(ini.Read());
    QCOMPARE(MirrorPartner(again, 1), 0);
    QCOMPARE(MirrorPartner(again, 3), 2);
    QVERIFY(ReadRaw(path).startsWith(before));
  }

  // With a second board the pairs and links take channels 1..32: 3 and 20
  // twins (20's centre 100), 21 following 4 the opposite way; a pose of
  // board 1 alone leaves a pair beyond it out.
  void pairsAcrossBoards() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QVERIFY(WriteDefaultConfig(path));  // channels 1..16 at 0..250, centre 125
    WriteRaw(path, ReadRaw(path) + ToGbk(QStringLiteral("[板2]\r\n[通道20]\r\n最大极限=250\r\n最小极限=0\r\n中位=100\r\n"
                                        "[镜像]\r\n通道3=20\r\n[联动]\r\n通道21=-4\r\n")));
    CIniFile ini;
    ini.SetFileName(path);
    QList<PairSectionFault> faults;
    const ChannelPairs pairs = UsableChannelPairs(ini.Read(), &faults);
    QCOMPARE(faults.size(), 0);
    QCOMPARE(pairs.count, 32);
    QCOMPARE(MirrorPartner(pairs, 20), 3);
    QCOMPARE(pairs.channels[19].centre, 100);
    QCOMPARE(pairs.channels[30].centre, 125);  // channel 31: a new channel's defaults
    Pose board1 = Iota(100);
    board1[2] = 150;  // channel 3, 25 above its centre
    board1[3] = 140;  // channel 4
    std::vector<int> extra(16, 125);
    extra[3] = 130;  // channel 20, 30 above its centre
    Pose expected1 = board1;
    expected1[2] = 125 - 30;
    std::vector<int> expectedExtra = extra;
    expectedExtra[3] = 100 - 25;
    MirrorPose(board1, extra, pairs);
    QCOMPARE(board1, expected1);
    QCOMPARE(extra, expectedExtra);
    ApplyLinks(board1, extra, pairs);
    expectedExtra[4] = 125 - (140 - 125);
    QCOMPARE(extra, expectedExtra);
    QCOMPARE(MirrorPose(Iota(100), pairs), Iota(100));
  }

  // A channel beyond the boards there leaves its section out, named once; a
  // file of board 1 alone is read as it always was.
  void channelBeyondTheBoards_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fault");  // empty: none
    QTest::newRow("twin beyond board 2") << QStringLiteral("[板2]\r\n[镜像]\r\n通道3=40\r\n")
                                         << QStringLiteral("[镜像] 通道3=40：通道3的镜像通道是40，不是1到32之间的通道（没有设置这个通道所在的板）。");
    QTest::newRow("key beyond board 2") << QStringLiteral("[板2]\r\n[联动]\r\n通道40=1\r\n")
                                        << QStringLiteral("[联动] 通道40=1：没有设置通道40所在的板（通道只有1到32）。");
    QTest::newRow("board 1 alone, twin 20") << QStringLiteral("[镜像]\r\n通道3=20\r\n")
                                            << QStringLiteral("[镜像] 通道3=20：通道3的镜像通道是20，不是1到16之间的通道。");
    QTest::newRow("board 1 alone, key 20 unread") << QStringLiteral("[镜像]\r\n通道20=3\r\n") << QString();
  }
  void channelBeyondTheBoards() {
    QFETCH(QString, file);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    WriteRaw(dir.filePath("config.ini"), ToGbk(file));
    CIniFile ini;
    ini.SetFileName(dir.filePath("config.ini"));
    QList<PairSectionFault> faults;
    const ChannelPairs pairs = UsableChannelPairs(ini.Read(), &faults);
    QCOMPARE(faults.size(), fault.isEmpty() ? 0 : 1);
    if (!fault.isEmpty()) QCOMPARE(PairSectionFaultText(faults[0]), fault);
    QVERIFY(CheckChannelPairs(pairs).ok());
    for (int k = 1; k <= kPairChannels; ++k) QCOMPARE(MirrorPartner(pairs, k) + int(IsLinked(pairs, k)), 0);
  }
};

QTEST_MAIN(TestChannelPairs)
#include "tst_channelpairs.moc"
