// pelmora-vboard without its window, end to end: started as a process, found
// through its link, written to over a serial port, read back from its log.
#include "support/Child.h"
#include "tools/vboard/BoardLink.h"
#include "tools/vboard/VboardOptions.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// PELMORA_TOOLS_DIR has to name the folder of the built tools. When it is unset the path becomes
// "/pelmora-vboard", and the check in initTestCase stops the run with that path as its message.
QString Executable() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora-vboard"); }

struct LogLine {
  qint64 ms;
  QString text;
};

// Splits "100 ms  play 2/3: ..." into 100 and "play 2/3: ...", with exactly two spaces after "ms".
// A line of another shape is kept with ms -1 rather than dropped, so a malformed line still shows
// up in the tests' comparisons of texts and times.
QList<LogLine> ParseLog(const QByteArray& log) {
  static const QRegularExpression line(QStringLiteral("^\\s*(\\d+) ms  (.*)$"));
  QList<LogLine> out;
  for (const QByteArray& l : log.split('\n')) {
    // A log that ends in a newline splits into one empty piece too many, which is no line.
    if (l.isEmpty()) continue;
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(l));
    if (!m.hasMatch()) {
      out << LogLine{-1, QString::fromUtf8(l)};
      continue;
    }
    out << LogLine{m.captured(1).toLongLong(), m.captured(2)};
  }
  return out;
}

// `from` skips lines logged before the step under test, such as the start line at index 0.
QStringList Texts(const QList<LogLine>& lines, int from = 0) {
  QStringList out;
  for (int i = from; i < lines.size(); ++i) out << lines[i].text;
  return out;
}

// A board process with its link and log in a folder of its own.
struct Board {
  // Must stay declared ahead of link and logPath, whose initialisers call dir.filePath(). It is
  // also destroyed after proc, so the folder outlives the process using it.
  QTemporaryDir dir;
  QProcess proc;
  QString link = dir.filePath(QStringLiteral("board"));
  QString logPath = dir.filePath(QStringLiteral("log"));

  bool Start() {
    proc.start(Executable(), {QStringLiteral("--link"), link, QStringLiteral("--log"), logPath});
    // A started process has not yet made its link or written its log, so both are polled for.
    // Callers may then open the link at once and count on the first log line being there.
    return proc.waitForStarted(10000) &&
           QTest::qWaitFor([this] { return QFileInfo(link).isSymLink() && !Log().isEmpty(); }, 10000);
  }
  // Reads the whole file anew on each call. A log that cannot be opened yet counts as empty, which
  // lets the waiting loops simply try again.
  QList<LogLine> Log() const {
    QFile f(logPath);
    return f.open(QIODevice::ReadOnly) ? ParseLog(f.readAll()) : QList<LogLine>{};
  }
  // n counts from the top of the log, the start line included, and more than n lines also
  // satisfies it. Callers that need an exact number compare the texts afterwards.
  bool WaitForLines(int n) {
    return QTest::qWaitFor([&] { return Log().size() >= n; }, 10000);
  }
  // False (and nothing signalled) when the board is not running.
  bool Stop(int sig) { return SignalChild(proc, sig) && proc.waitForFinished(10000); }
};
}  // namespace

class TestVboardHeadless : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void lineToLog_data();
  void lineToLog();
  void endsCleanlyOnSignal_data();
  void endsCleanlyOnSignal();
  void playsDataFile_data();
  void playsDataFile();
  void refusesToReplaceAFile();
  void stoppingABoardThatNeverRanSignalsNothing();
  void linkPlacement_data();
  void linkPlacement();
  void options_data();
  void options();
  void titleNamesTheWindow();
  void cleanupTestCase();

 private:
  Board m_board;  // one board for the line rows
  // Stays open on m_board's link across the lineToLog rows, so each row must end its last message;
  // bytes left over would run into the next row's first message.
  QSerialPort m_port;
};

void TestVboardHeadless::initTestCase() {
  QVERIFY2(QFileInfo(Executable()).isExecutable(), qPrintable(Executable()));
  QVERIFY(m_board.Start());
  // The log holds this one line at first: the device the link points to, then the link itself.
  QCOMPARE(Texts(m_board.Log()),
           QStringList{QStringLiteral("board on %1, linked as %2")
                           .arg(QFileInfo(m_board.link).symLinkTarget(), m_board.link)});
  m_port.setPortName(m_board.link);
  QVERIFY2(m_port.open(QIODevice::ReadWrite), qPrintable(m_port.errorString()));
  QVERIFY(m_port.setBaudRate(9600));
}

void TestVboardHeadless::lineToLog_data() {
  QTest::addColumn<QList<QByteArray>>("writes");
  QTest::addColumn<QStringList>("expected");
  // 01 is the direct type, index 06 is logged one higher as ch7, 5A is 90, and FF ends the
  // message.
  QTest::newRow("direct") << QList<QByteArray>{H("01065AFF")} << QStringList{"direct ch7 -> 90 [01 06 5A FF]"};
  // After type 02 comes the time in steps of 20 ms: 32 is 50, so 1000 ms. Then follow groups of
  // three, rate, channel index, position: C9 00 82 is rate 201, ch1, 130.
  QTest::newRow("pose with ramp") << QList<QByteArray>{H("0232C90082DC0419D00FFAFF")}
      << QStringList{"timed move 50 (1000 ms): ch1 -> 130 rate 201, ch5 -> 25 rate 220, ch16 -> 250 rate 208 "
                     "[02 32 C9 00 82 DC 04 19 D0 0F FA FF]"};
  // The pieces break inside a group. One line is expected, because a message is logged only when
  // its FF has arrived.
  QTest::newRow("split over three writes") << QList<QByteArray>{H("020A"), H("D502"), H("C8FF")}
      << QStringList{"timed move 10 (200 ms): ch3 -> 200 rate 213 [02 0A D5 02 C8 FF]"};
  // Both bad messages run up to their own FF, which is where the board finds its place again:
  // index 10 is 16, one past the last channel, and 07 is no type, yet the third message reads
  // normally.
  QTest::newRow("errors, then back in step") << QList<QByteArray>{H("01105AFF07FF01065AFF")}
      << QStringList{"error: channel index 16 above 15 [01 10 5A FF]", "error: 7 is not a message type [07 FF]",
                     "direct ch7 -> 90 [01 06 5A FF]"};
  // A leading 00 opens a data file, whose records carry no type byte. 19 FF is a record with a
  // time (25, 500 ms) and no groups, so nothing moves; FE closes the file.
  QTest::newRow("data file sent down the line") << QList<QByteArray>{H("0032C90082FF19FFFE")}
      << QStringList{"data file start [00]", "record 50 (1000 ms): ch1 -> 130 rate 201 [32 C9 00 82 FF]",
                     "record 25 (500 ms): no change [19 FF]", "data file end [FE]"};
}

void TestVboardHeadless::lineToLog() {
  QFETCH(QList<QByteArray>, writes);
  QFETCH(QStringList, expected);
  // The board is shared by the rows, so its log already holds earlier lines; only what comes after
  // this count belongs to this row.
  const int before = m_board.Log().size();
  for (const QByteArray& w : writes) {
    QCOMPARE(m_port.write(w), qint64(w.size()));
    // Pushes each piece out before the next is queued, so that the split row is not sent as one
    // write.
    QVERIFY(m_port.waitForBytesWritten(5000));
  }
  QVERIFY(m_board.WaitForLines(before + expected.size()));
  const QList<LogLine> log = m_board.Log();
  QCOMPARE(Texts(log, before), expected);
  // Checks the whole log, not just this row's lines: times may repeat but not go back. An unparsed
  // line, with ms -1, fails here as well.
  for (int i = 1; i < log.size(); ++i) QVERIFY(log[i].ms >= log[i - 1].ms);
}

void TestVboardHeadless::endsCleanlyOnSignal_data() {
  QTest::addColumn<int>("sig");
  QTest::newRow("SIGTERM") << int(SIGTERM);
  QTest::newRow("SIGINT") << int(SIGINT);
}

// Told to stop, the board reports a message left unended, says so, and takes
// its link away.
void TestVboardHeadless::endsCleanlyOnSignal() {
  QFETCH(int, sig);
  // Uses a board of its own, since the signal ends it and m_board is still needed.
  Board b;
  QVERIFY(b.Start());
  QSerialPort port(b.link);
  QVERIFY(port.open(QIODevice::ReadWrite));
  // One whole message, then 01 03 without its FF. The second part can reach the log only when the
  // input ends.
  port.write(H("01065AFF0103"));
  QVERIFY(port.waitForBytesWritten(5000));
  // The start line and the ch7 line. Signalling before the second is logged could end the board
  // before it had read the bytes.
  QVERIFY(b.WaitForLines(2));
  QVERIFY(b.Stop(sig));
  // A process killed by the signal itself would give CrashExit; NormalExit shows that the board
  // caught it and shut down in its own time.
  QCOMPARE(b.proc.exitStatus(), QProcess::NormalExit);
  QCOMPARE(b.proc.exitCode(), 0);
  QVERIFY(!QFileInfo(b.link).isSymLink());
  QCOMPARE(Texts(b.Log(), 1),
           (QStringList{"direct ch7 -> 90 [01 06 5A FF]",
                        "error: message cut short: input ended before its end byte 255 [01 03]", "board stopped"}));
}

void TestVboardHeadless::playsDataFile_data() {
  QTest::addColumn<QByteArray>("bin");
  QTest::addColumn<QByteArray>("text");  // data_D.txt; null: none
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QStringList>("played");  // "<ms after the first record> play n/m"
  QTest::addColumn<QStringList>("problems");
  const QByteArray bin = H("0005C90082FF02DB0164FF01FFFE");  // 100 ms, 40 ms, 20 ms
  // Each record starts once the times before it have run: 0, then 100, then 100 + 40 = 140, and
  // the end at 140 + 20 = 160. The strings are compared whole, so one millisecond off fails the
  // row.
  const QStringList all{"0 play 1/3", "100 play 2/3", "140 play 3/3", "160 play finished"};
  QTest::newRow("clean, with its text") << bin << QByteArray("5,201,0,130,255,2,219,1,100,255,1,255,254") << 0 << all
                                        << QStringList{};
  QTest::newRow("clean, no text") << bin << QByteArray() << 0 << all << QStringList{};
  // The text leaves out the file's leading 00, so number 4 is the position after 5, 201, 0. A
  // mismatch does not stop playback; it shows in the exit code, 1.
  QTest::newRow("text disagrees") << bin << QByteArray("5,201,0,131,255,2,219,1,100,255,1,255,254") << 1 << all
      << QStringList{"text mismatch: number 4: data_D.txt has 131, data_H.bin has 130"};
  // The bad record begins at offset 6, after 00 and the five bytes of the first record. FC is 252,
  // above 250, so the record drops out along with its 40 ms: two records are left and the end
  // comes at 100 + 20 = 120.
  QTest::newRow("bad record skipped") << H("0005C90082FF02DB01FCFF01FFFE") << QByteArray() << 1
      << QStringList{"0 play 1/2", "100 play 2/2", "120 play finished"}
      << QStringList{"format error: data_H.bin offset 6: position 252 above 250 [02 DB 01 FC FF]"};
}

void TestVboardHeadless::playsDataFile() {
  QFETCH(QByteArray, bin);
  QFETCH(QByteArray, text);
  QFETCH(int, exitCode);
  QFETCH(QStringList, played);
  QFETCH(QStringList, problems);
  QTemporaryDir dir;
  QFile f(dir.filePath("data_H.bin"));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bin);
  f.close();
  // Null means that no text file is made, which differs from an empty one. Only data_H.bin is
  // named on the command line; the board finds data_D.txt beside it.
  if (!text.isNull()) {
    QFile t(dir.filePath("data_D.txt"));
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write(text);
  }
  QProcess proc;
  // "--log -" sends the log to standard output, where it is read below. Without "--once" the
  // process would not end by itself and the wait would time out.
  proc.start(Executable(), {"--play", dir.filePath("data_H.bin"), "--once", "--log", "-"});
  QVERIFY(proc.waitForFinished(20000));
  QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
  QCOMPARE(proc.exitCode(), exitCode);

  const QList<LogLine> log = ParseLog(proc.readAllStandardOutput());
  QStringList gotPlayed, gotProblems;
  qint64 first = -1;
  for (const LogLine& l : log) {
    QVERIFY2(l.ms >= 0, qPrintable(l.text));
    if (l.text.startsWith("play ")) {
      if (first < 0) first = l.ms;
      // Startup time varies, so times count from the first "play" line. The text is cut at its
      // first colon, leaving "play 1/3"; "play finished" has none and stays whole.
      gotPlayed << QStringLiteral("%1 %2").arg(l.ms - first).arg(l.text.section(':', 0, 0));
    }
    if (l.text.startsWith("format error") || l.text.startsWith("text mismatch")) gotProblems << l.text;
  }
  QCOMPARE(gotPlayed, played);
  QCOMPARE(gotProblems, problems);
  // last() needs a line to exist: every row expects play lines, so an empty log has already failed
  // at the comparison of gotPlayed.
  QCOMPARE(log.last().text, QStringLiteral("board stopped"));
}

void TestVboardHeadless::refusesToReplaceAFile() {
  QTemporaryDir dir;
  QFile f(dir.filePath("board"));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("keep me");
  f.close();
  QProcess proc;
  proc.start(Executable(), {"--link", f.fileName(), "--log", "-"});
  QVERIFY(proc.waitForFinished(20000));
  // Exit code 2 means the board refused to start, here and for the unknown option below, as
  // against 1 for a data file with problems.
  QCOMPARE(proc.exitCode(), 2);
  QVERIFY(proc.readAllStandardError().contains("is not a symlink"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), QByteArray("keep me"));

  proc.start(Executable(), {"--nonsense"});
  QVERIFY(proc.waitForFinished(20000));
  QCOMPARE(proc.exitCode(), 2);
}

// A board whose start failed has no pid: stopping it must not reach the
// test's own process group (which would end this test and the whole run).
void TestVboardHeadless::stoppingABoardThatNeverRanSignalsNothing() {
  Board never;
  QVERIFY(!never.Stop(SIGTERM));
  // The second case: a process that did run but has ended must be refused just like one that never
  // started.
  QProcess ended;
  ended.start(QStringLiteral("true"), {});
  QVERIFY(ended.waitForFinished(10000));
  QVERIFY(!SignalChild(ended, SIGTERM));
}

void TestVboardHeadless::linkPlacement_data() {
  QTest::addColumn<QString>("existing");  // what is at the path before: "", "stale", "live", "file", "dir"
  QTest::addColumn<bool>("placed");
  QTest::newRow("nothing there") << "" << true;
  QTest::newRow("stale link") << "stale" << true;
  QTest::newRow("link in use") << "live" << false;
  QTest::newRow("regular file") << "file" << false;
  QTest::newRow("directory") << "dir" << false;
}

void TestVboardHeadless::linkPlacement() {
  QFETCH(QString, existing);
  QFETCH(bool, placed);
  QTemporaryDir dir;
  // "gone" is never created, so the stale link leads nowhere, while "other" is made for the live
  // row. That difference alone decides whether an existing link may be replaced.
  const QString path = dir.filePath("board"), mine = dir.filePath("mine"), other = dir.filePath("other");
  QFile(mine).open(QIODevice::WriteOnly);
  if (existing == "stale") QVERIFY(QFile::link(dir.filePath("gone"), path));
  if (existing == "live") {
    QFile(other).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(other, path));
  }
  if (existing == "file") QFile(path).open(QIODevice::WriteOnly);
  if (existing == "dir") QVERIFY(QDir(dir.path()).mkdir("board"));
  const QFileInfo before(path);

  QString error;
  QCOMPARE(PlaceLink(path, mine, &error), placed);
  QCOMPARE(error.isEmpty(), placed);
  const QFileInfo after(path);
  if (placed) {
    QCOMPARE(after.symLinkTarget(), mine);
    // QDir::System is needed for the listing to include dangling links, so a leftover temporary
    // link would be seen too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{"board", "mine"}));  // nothing left over from the swap
    QVERIFY(RemoveLinkIfOurs(path, mine));
    QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
  } else {
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
    // A link is removed only when it points to `mine`; a file, a folder or a link to something
    // else stays.
    QVERIFY(!RemoveLinkIfOurs(path, mine));
    QVERIFY(QFileInfo::exists(path));
  }
}

void TestVboardHeadless::options_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<bool>("ok");
  // Flags are written as 0 or 1. In these rows headless goes with a link or a log; "--play" with
  // "--once" alone still counts as having a window.
  QTest::addColumn<QString>("summary");  // link|log|play|once|help|headless
  QTest::newRow("nothing: a window") << QStringList{} << true << "|||0|0|0";
  QTest::newRow("headless with a link") << QStringList{"--link", "/tmp/b", "--log", "-"} << true << "/tmp/b|-||0|0|1";
  QTest::newRow("play once") << QStringList{"--play", "d_H.bin", "--once"} << true << "||d_H.bin|1|0|0";
  QTest::newRow("joined value") << QStringList{"--log=out.txt"} << true << "|out.txt||0|0|1";
  QTest::newRow("help") << QStringList{"--help"} << true << "|||0|1|0";
  QTest::newRow("help-all") << QStringList{"--help-all"} << true << "|||0|1|0";
  QTest::newRow("unknown option") << QStringList{"--port", "x"} << false << "";
  QTest::newRow("stray argument") << QStringList{"data_H.bin"} << false << "";
  QTest::newRow("link without path") << QStringList{"--link"} << false << "";
  QTest::newRow("empty log name") << QStringList{"--log="} << false << "";
}

void TestVboardHeadless::options() {
  QFETCH(QStringList, args);
  QFETCH(bool, ok);
  QFETCH(QString, summary);
  VboardOptions o;
  QString error;
  // The program's name goes first, as in argv, so the parser does not take the first real argument
  // for it.
  QCOMPARE(ParseVboardOptions(QStringList{"pelmora-vboard"} + args, o, &error), ok);
  QCOMPARE(error.isEmpty(), ok);
  // After a failed parse the contents of `o` are not checked, which is why those rows leave the
  // summary empty.
  if (!ok) return;
  QCOMPARE(QStringList({o.link, o.log, o.play, QString::number(o.once), QString::number(o.help),
                        QString::number(o.Headless())})
               .join('|'),
           summary);
}

// --title names the board's window, ahead of the program's name; without it the title is the program's.
void TestVboardHeadless::titleNamesTheWindow() {
  VboardOptions o;
  QString error;
  QVERIFY(ParseVboardOptions({"pelmora-vboard", "--title", QString::fromUtf8(" 脸 "), "--link", "/tmp/b2"}, o, &error));
  // The spaces around the given name are trimmed before it goes into the window title.
  QCOMPARE(o.title, QString::fromUtf8("脸"));
  QCOMPARE(VboardWindowTitle(o.title), QString::fromUtf8("脸 - Pelmora 虚拟舵机板"));
  VboardOptions none;
  QVERIFY(ParseVboardOptions({"pelmora-vboard"}, none, &error));
  QCOMPARE(VboardWindowTitle(none.title), QString::fromUtf8("Pelmora 虚拟舵机板"));
  QVERIFY(!ParseVboardOptions({"pelmora-vboard", "--title"}, none, &error));  // a name is needed
}

// Qt Test calls this even when initTestCase failed, so m_board may not be running here.
void TestVboardHeadless::cleanupTestCase() {
  m_port.close();
  QVERIFY(m_board.Stop(SIGTERM));  // fails, signalling nothing, if the board never ran
  QCOMPARE(m_board.proc.exitCode(), 0);
  QVERIFY(!QFileInfo(m_board.link).isSymLink());
}

// Runs on a QCoreApplication, so no display is needed; the window title is tested only as a
// string.
QTEST_GUILESS_MAIN(TestVboardHeadless)
#include "tst_vboard_headless.moc"
