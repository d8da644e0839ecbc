// pelmora --import FILE NEW and pelmora --export SEQ OUT through the built
// program: exit codes, what they print and the files they make (or not).
// The program runs from a copy in a folder of its own, so that the
// config.ini beside it is the test's.
#include "support/SequenceFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A code of -1 marks a run that did not exit normally. No test row expects it, so a crash can't
// pass for one of the program's own exit codes.
struct Run {
  int code = -1;
  QString out, err;
};
}  // namespace

// The tests share one temporary folder: initTestCase puts the program and the source files there,
// and each test adds its targets beside them. A file left behind is therefore visible to later
// tests.
class TestInterchangeCli : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString m_program;
  QString Path(const QString& name) const { return m_dir.filePath(name); }
  // Runs the copied program to its end and collects exit code, stdout and stderr. The Chinese
  // interface is forced because the expected texts are Chinese, and the working directory lets
  // tests name sources relatively, as in "move.csv".
  Run Pelmora(const QStringList& args) {
    QProcess p;
    p.setProgram(m_program);
    p.setArguments(args + QStringList{QStringLiteral("--lang"), QStringLiteral("zh")});
    p.setWorkingDirectory(m_dir.path());
    p.start();
    if (!p.waitForFinished(60000)) p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
  }
  // The file closes on return, so its bytes are on disk before a program started next reads them.
  // A failed QVERIFY leaves only this helper, not the calling test.
  void Write(const QString& name, const QByteArray& bytes) {
    QFile f(Path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

 private slots:
  void initTestCase();
  void importCommand_data();
  void importCommand();
  void maestroChannelsOnlyWithAgreement();
  void exportCommand_data();
  void exportCommand();
};

// Runs once before the tests; the skip here skips them all when no built program is found.
void TestInterchangeCli::initTestCase() {
  const QString built = qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora");
  if (!QFileInfo(built).isExecutable()) QSKIP("run through ctest after cmake --build build, or set PELMORA_TOOLS_DIR");
  m_program = Path(QStringLiteral("pelmora"));
  QVERIFY(QFile::copy(built, m_program));
  QByteArray vsa, bin;
  for (int i = 0; i < 90; ++i) {
    // Two tracks over 90 frames: one rises from 127 to 216, the other falls from 200 to 111. The
    // text and binary files hold the same values.
    vsa += QByteArray::number(127 + i) + ',' + QByteArray::number(200 - i) + '\n';
    // One operand has to be a QByteArray: two chars would be added as integers and give one byte
    // per frame instead of two.
    bin += char(127 + i) + QByteArray(1, char(200 - i));
  }
  Write(QStringLiteral("move.csv"), vsa);
  Write(QStringLiteral("move.bin"), bin);
  // The length 19 is explicit because the literal contains zero bytes. With 13 more zeros the file
  // is 32 bytes long, a header with no frame data after it.
  Write(QStringLiteral("bad.fseq"), QByteArray("PSEQ\x20\x00\x00\x02\x20\x00\x10\x00\x00\x00\xff\x00\x00\x00\x19", 19) +
                                        QByteArray(13, '\0'));
}

// The first entry of "args" is the source, the rest are options. In these rows 2 means an option
// value was rejected and 1 that the import itself failed.
void TestInterchangeCli::importCommand_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("says");
  QTest::addColumn<bool>("made");
  QTest::newRow("vsa csv") << QStringList{"move.csv"} << 0 << "最大误差" << true;
  QTest::newRow("vsa csv at 60") << QStringList{"move.csv", "--fps", "60"} << 0 << "来自 90 帧" << true;
  QTest::newRow("vsa bin, told") << QStringList{"move.bin", "--format", "vsa-bin", "--tracks", "2"} << 0 << "（vsa-bin）" << true;
  QTest::newRow("vsa bin, not told") << QStringList{"move.bin"} << 1 << "无法转换" << false;  // the Jet reader's answer, as before
  QTest::newRow("vsa bin, no tracks") << QStringList{"move.bin", "--format", "vsa-bin"} << 1 << "--tracks" << false;
  QTest::newRow("csv called fseq") << QStringList{"move.csv", "--format", "fseq"} << 1 << "不是 fseq" << false;
  QTest::newRow("fseq short of its frames") << QStringList{"bad.fseq"} << 1 << "第 14 字节" << false;
  QTest::newRow("fps out of range") << QStringList{"move.csv", "--fps", "0"} << 2 << "--fps" << false;
  QTest::newRow("us range backwards") << QStringList{"move.csv", "--us-range", "2500-500"} << 2 << "--us-range" << false;
  QTest::newRow("unknown format") << QStringList{"move.csv", "--format", "mp3"} << 2 << "--format" << false;
}

void TestInterchangeCli::importCommand() {
  QFETCH(QStringList, args);
  QFETCH(int, code);
  QFETCH(QString, says);
  QFETCH(bool, made);
  // Each row gets its own target, since an existing file is refused.
  const QString target = Path(QStringLiteral("new-%1.mdb").arg(QTest::currentDataTag()));
  // takeFirst also removes the source from args, leaving just the options to append in both runs
  // below.
  QStringList full{QStringLiteral("--import"), args.takeFirst(), target};
  const Run r = Pelmora(full + args);
  QVERIFY2(r.code == code, qPrintable(QStringLiteral("%1: %2 %3").arg(r.code).arg(r.out, r.err)));
  QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
  QCOMPARE(QFileInfo::exists(target), made);
  if (made) QVERIFY(PoseRows(target).size() >= 2);
  // A failed import keeps stdout empty, so the expected text must have come from stderr.
  if (code != 0) QCOMPARE(r.out, QString());
  // Never over an existing file.
  if (made) {
    const Run again = Pelmora(full + args);
    QCOMPARE(again.code, 1);
  }
}

// Imports the same file without and then with --apply-channels; only the second run may create
// config.ini.
void TestInterchangeCli::maestroChannelsOnlyWithAgreement() {
  Write(QStringLiteral("m.xml"),
        "<UscSettings version=\"1\"><Channels><Channel name=\"Head\" min=\"4000\" max=\"8000\" home=\"6000\"/>"
        "<Channel name=\"Tail\" min=\"4000\" max=\"8000\" home=\"4000\"/><Channel name=\"Eye\" min=\"6000\" max=\"8000\" home=\"7000\"/>"
        "</Channels><Sequences><Sequence name=\"a\"><Frame duration=\"400\">8000 4000 6000</Frame></Sequence>"
        "<Sequence name=\"b\"><Frame duration=\"200\">4000 8000 8000</Frame><Frame duration=\"200\">6000 6000 7000</Frame>"
        "</Sequence></Sequences></UscSettings>");
  const QString config = Path(QStringLiteral("config.ini"));
  // The first run must start without a config.ini, or the check that none was made would mean
  // nothing.
  QFile::remove(config);
  Run r = Pelmora({QStringLiteral("--import"), QStringLiteral("m.xml"), Path(QStringLiteral("m1.mdb")), QStringLiteral("--sequence"), QStringLiteral("b")});
  QCOMPARE(r.code, 0);
  QVERIFY(r.out.contains(QStringLiteral("--apply-channels")));
  QVERIFY(!QFileInfo::exists(config));
  QCOMPARE(PoseRows(Path(QStringLiteral("m1.mdb"))).size(), 2);
  r = Pelmora({QStringLiteral("--import"), QStringLiteral("m.xml"), Path(QStringLiteral("m2.mdb")), QStringLiteral("--apply-channels")});
  QCOMPARE(r.code, 0);
  QFile f(config);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray ini = f.readAll();
  QVERIFY2(ini.contains("Head") && ini.contains("Tail") && ini.contains("Eye"), ini.constData());
  // The file counts in quarter-µs, so 4000 is 1000 µs: (1000 - 500) / 2000 * 250 = 62.5, rounded
  // to 63. Likewise 8000 gives 187.5, rounded to 188.
  QVERIFY(ini.contains("=63") && ini.contains("=188"));  // 1000 and 2000 µs on 500..2500
  // The program reads the config.ini beside it, so these limits would otherwise carry over into
  // the export tests.
  QFile::remove(config);
}

// Rows with code 2 leave "starts" empty because no file is made to compare.
void TestInterchangeCli::exportCommand_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("code");
  QTest::addColumn<QByteArray>("starts");
  QTest::newRow("csv from extension") << QStringList{"out.csv"} << 0 << QByteArray("时间,总时间,");
  QTest::newRow("fseq at 50 ms") << QStringList{"out.fseq", "--step", "50"} << 0 << QByteArray("PSEQ");
  QTest::newRow("blender at 24") << QStringList{"out.json", "--fps", "24"} << 0 << QByteArray("{\"armature\"");
  QTest::newRow("frames") << QStringList{"out.txt", "--format", "frames"} << 0 << QByteArray("ms,");
  QTest::newRow("vsa") << QStringList{"out.vsa", "--format", "vsa"} << 0 << QByteArray("127,");  // 125 of 0..250 on 0..254
  QTest::newRow("no kind") << QStringList{"out.txt"} << 2 << QByteArray();
  QTest::newRow("step 30") << QStringList{"out2.fseq", "--step", "30"} << 2 << QByteArray();
}

void TestInterchangeCli::exportCommand() {
  QFETCH(QStringList, args);
  QFETCH(int, code);
  QFETCH(QByteArray, starts);
  const QString seq = Path(QStringLiteral("seq.mdb"));
  // The first row makes the sequence and the later ones reuse it.
  if (!QFileInfo::exists(seq)) MakeStepSequence(seq, {400, 1000, 240});
  const QString out = Path(args.takeFirst());
  // Rows share names: "no kind" would otherwise find the out.txt that "frames" exported and fail
  // the existence check.
  QFile::remove(out);
  const Run r = Pelmora(QStringList{QStringLiteral("--export"), seq, out} + args);
  QVERIFY2(r.code == code, qPrintable(r.out + r.err));
  QFile f(out);
  QCOMPARE(f.exists(), code == 0);
  if (code == 0) {
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.startsWith(starts), bytes.left(40).constData());
  }
}

// No window is opened here, so the test needs no display.
QTEST_GUILESS_MAIN(TestInterchangeCli)
#include "tst_interchange_cli.moc"
