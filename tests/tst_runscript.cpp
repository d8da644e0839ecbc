// tools/launch.sh, the part of ./run.sh that starts the built program, run on
// a build folder of stubs: a "pelmora" that writes down its arguments and
// whether the board's link was there, and a "pelmora-vboard" that makes its
// link and takes it away when told to stop.
#include "support/Files.h"
#include "support/Requirement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
QString Launcher() { return qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/tools/launch.sh"); }

const char kProgramStub[] = R"(#!/usr/bin/env bash
d=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a"; done > "$d/program.args"
if [ "${1:-}" = --port ] && [ -L "${2:-}" ]; then echo linked > "$d/program.link"; fi
exit 7
)";
const char kBoardStub[] = R"(#!/usr/bin/env bash
d=$(dirname "$0")
printf '%s\n' "$@" > "$d/board.args"
[ "${1:-}" = --link ] || exit 2
ln -s /dev/null "$2"
trap 'rm -f "$2"; echo stopped > "$d/board.state"; exit 0' TERM
while :; do sleep 0.05; done
)";
// A board that fails at once, before making its link.
const char kFailingBoardStub[] = R"(#!/usr/bin/env bash
printf '%s\n' "$@" > "$(dirname "$0")/board.args"
exit 3
)";

// Several boards: each notes its arguments on a line of boards.args; the
// program notes its own and, for each --board K=LINK, whether LINK was there.
const char kBoardsStub[] = R"(#!/usr/bin/env bash
d=$(dirname "$0")
echo "$*" >> "$d/boards.args"
[ "${1:-}" = --link ] || exit 2
ln -s /dev/null "$2"
trap 'rm -f "$2"; echo stopped >> "$d/boards.state"; exit 0' TERM
while :; do sleep 0.05; done
)";
const char kBoardsProgramStub[] = R"(#!/usr/bin/env bash
d=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a"; done > "$d/program.args"
prev=""
for a in "$@"; do
  if [ "$prev" = --board ] && [ -L "${a#*=}" ]; then echo "linked ${a%%=*}" >> "$d/program.link"; fi
  prev="$a"
done
exit 7
)";

void WriteScript(const QString& path, const char* text) {
  WriteRaw(path, text);
  QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
}

QStringList Lines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<none>")};
  QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

// config.ini lines as GBK bytes: "[串口]" is 5B B4 AE BF DA 5D, "端口" B6 CB BF DA.
QByteArray Gbk(const char* hex) { return QByteArray::fromHex(hex); }
}  // namespace

class TestRunScript : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Launcher()).isExecutable(),
                    QStringLiteral("no launcher at \"%1\": run this test through ctest, which names the source "
                                   "folder in PELMORA_SOURCE_DIR")
                        .arg(Launcher()));
  }

  void startsTheBoardOnlyWhenNoneIsConfigured_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("configIni");  // null: no config.ini
    QTest::addColumn<QString>("board");         // "stub", "failing", "": not built
    QTest::addColumn<bool>("boardStarted");
    const QByteArray section = Gbk("5BB4AEBFDA5D0D0A");  // "[串口]"
    const QByteArray key = Gbk("B6CBBFDA3D");            // "端口="
    const QStringList none;
    QTest::newRow("nothing configured") << QStringList{"--x"} << QByteArray() << "stub" << true;
    QTest::newRow("--port given") << QStringList{"--port", "/dev/ttyUSB9"} << QByteArray() << "stub" << false;
    QTest::newRow("--port= given") << QStringList{"--port=/dev/ttyUSB9"} << QByteArray() << "stub" << false;
    QTest::newRow("port in config.ini") << none << section + key + "/dev/ttyUSB0\r\n" << "stub" << false;
    QTest::newRow("COM name in config.ini") << none << section + " " + key + " COM2 \r\n" << "stub" << false;
    QTest::newRow("empty port key") << none << section + key + "\r\n" << "stub" << true;
    QTest::newRow("port section without the key") << none << section + "x=1\r\n" << "stub" << true;
    QTest::newRow("the key in another section")
        << none << Gbk("5BCDA8B5C0315D0D0A") + key + "/dev/ttyUSB0\r\n" << "stub" << true;  // "[通道1]"
    QTest::newRow("the key after the port section")
        << none << section + Gbk("5BCDA8B5C0315D0D0A") + key + "/dev/ttyUSB0\r\n" << "stub" << true;
    // The board's link of an earlier run, chosen through the port menu and so
    // stored: gone now, it names no board; any other device, there or not, does.
    QTest::newRow("an earlier run's board link")
        << none << section + key + "/run/user/0/pelmora-vboard-4242\r\n" << "stub" << true;
    QTest::newRow("a configured device that is there")
        << none << section + key + "/dev/null\r\n" << "stub" << false;
    QTest::newRow("another device that is gone") << none << section + key + "/tmp/board-4242\r\n" << "stub" << false;
    QTest::newRow("board not built") << QStringList{"--x"} << QByteArray() << "" << false;
    QTest::newRow("board fails to start") << QStringList{"--x"} << QByteArray() << "failing" << true;
  }

  void startsTheBoardOnlyWhenNoneIsConfigured() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, configIni);
    QFETCH(QString, board);
    QFETCH(bool, boardStarted);
    QTemporaryDir build, runtime;
    WriteScript(build.filePath("pelmora"), kProgramStub);
    if (board == "stub") WriteScript(build.filePath("pelmora-vboard"), kBoardStub);
    if (board == "failing") WriteScript(build.filePath("pelmora-vboard"), kFailingBoardStub);
    if (!configIni.isNull()) WriteRaw(build.filePath("config.ini"), configIni);

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    run.setProcessEnvironment(env);
    run.start(Launcher(), QStringList{build.path()} + args);
    QVERIFY(run.waitForFinished(60000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);

    const QStringList boardArgs = Lines(build.filePath("board.args"));
    if (!boardStarted) {
      // The program alone, with its arguments as given.
      QCOMPARE(boardArgs, QStringList{"<none>"});
      QCOMPARE(Lines(build.filePath("program.args")), args);
      QCOMPARE(run.exitCode(), 7);
      return;
    }
    // The board on a link in a private folder of the runtime folder...
    QCOMPARE(boardArgs.size(), 2);
    QCOMPARE(boardArgs[0], QStringLiteral("--link"));
    const QString link = boardArgs[1];
    QCOMPARE(QFileInfo(QFileInfo(link).absolutePath()).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
    QVERIFY2(!QFileInfo::exists(QFileInfo(link).absolutePath()), "the link's folder stays after the run");
    if (board == "failing") {
      // ...that never came: the launcher says so and the program is not started.
      QCOMPARE(run.exitCode(), 1);
      QVERIFY2(err.contains(QStringLiteral("virtual board did not start")), qPrintable(err));
      QCOMPARE(Lines(build.filePath("program.args")), QStringList{"<none>"});
      return;
    }
    // ...the program connected to it while it was there, with the other
    // arguments after; the program's exit status is the launcher's, and the
    // board was stopped and took its link away.
    QCOMPARE(Lines(build.filePath("program.args")), QStringList({"--port", link}) + args);
    QCOMPARE(Lines(build.filePath("program.link")), QStringList{"linked"});
    QCOMPARE(run.exitCode(), 7);
    QCOMPARE(Lines(build.filePath("board.state")), QStringList{"stopped"});
    QVERIFY(!QFileInfo(link).isSymLink());
  }

  // Board 1 as always; [板2] without a port (named 左臂) and [板4] with an
  // empty one get a virtual board each, titled, connected by --board K=LINK;
  // [板3] has a device, and [板5] is given one for the run with --board.
  void startsABoardForEachBoardWithoutAPort() {
    QTemporaryDir build, runtime;
    WriteScript(build.filePath("pelmora"), kBoardsProgramStub);
    WriteScript(build.filePath("pelmora-vboard"), kBoardsStub);
    WriteRaw(build.filePath("config.ini"), Gbk("5bb0e5325d0d0a" "c3fbb3c63dd7f3b1db0d0a"     // [板2] 名称=左臂
                                               "5bb0e5335d0d0a" "b6cbbfda3d2f6465762f6e756c6c0d0a"  // [板3] 端口=/dev/null
                                               "5bb0e5345d0d0a" "b6cbbfda3d0d0a"            // [板4] 端口=
                                               "5bb0e5355d0d0a"));                          // [板5]
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    run.setProcessEnvironment(env);
    const QStringList args{"--board", "5=/dev/ttyUSB5", "--x"};
    run.start(Launcher(), QStringList{build.path()} + args);
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 7);
    const QStringList boards = Lines(build.filePath("boards.args"));
    QCOMPARE(boards.size(), 3);
    const QString one = boards[0].section(u' ', 1, 1);
    QCOMPARE(boards[0], QStringLiteral("--link ") + one);
    QCOMPARE(boards[1], QStringLiteral("--link %1-2 --title 左臂 --stack 1").arg(one));
    QCOMPARE(boards[2], QStringLiteral("--link %1-4 --title 板 4 --stack 3").arg(one));
    QCOMPARE(Lines(build.filePath("program.args")),
             QStringList({"--port", one, "--board", "2=" + one + "-2", "--board", "4=" + one + "-4"}) + args);
    QCOMPARE(Lines(build.filePath("program.link")), QStringList({"linked 2", "linked 4"}));
    QCOMPARE(Lines(build.filePath("boards.state")), QStringList({"stopped", "stopped", "stopped"}));
    QVERIFY2(!QFileInfo::exists(QFileInfo(one).absolutePath()), "the links' folder stays after the run");
  }

  // Without XDG_RUNTIME_DIR the link is never a guessable name in the shared
  // temporary folder: each run makes a folder of its own there (mode 0700,
  // a new name each time), the board's link in it, and takes it away after.
  void theLinkIsInAFolderOfItsOwn() {
    QTemporaryDir build, shared;
    WriteScript(build.filePath("pelmora"), kProgramStub);
    // What the board looks at while it runs: its link's folder and the rights on it.
    WriteScript(build.filePath("pelmora-vboard"),
                (QByteArray(kBoardStub).replace("ln -s /dev/null \"$2\"\n",
                                                "stat -c '%a %u' \"$(dirname \"$2\")\" > \"$d/board.folder\"\n"
                                                "ln -s /dev/null \"$2\"\n"))
                    .constData());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), shared.path());
    QStringList links;
    for (int run = 0; run < 2; ++run) {
      QProcess p;
      p.setProcessEnvironment(env);
      p.start(Launcher(), {build.path(), "--x"});
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitCode(), 7);
      const QStringList board = Lines(build.filePath("board.args"));
      QCOMPARE(board.value(0), QStringLiteral("--link"));
      const QString link = board.value(1), folder = QFileInfo(link).absolutePath();
      QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(shared.path()).absoluteFilePath());
      QVERIFY2(QFileInfo(folder).fileName().startsWith("pelmora-vboard."), qPrintable(folder));
      QCOMPARE(Lines(build.filePath("board.folder")), QStringList{QStringLiteral("700 %1").arg(::getuid())});
      QCOMPARE(Lines(build.filePath("program.args")), QStringList({"--port", link, "--x"}));
      QCOMPARE(Lines(build.filePath("program.link")), QStringList{"linked"});
      QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
      links << link;
    }
    QVERIFY2(QFileInfo(links[0]).absolutePath() != QFileInfo(links[1]).absolutePath(), qPrintable(links.join(' ')));
    QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
  }

  // A board that makes no link of its own is never taken to be there, even
  // when something else stands at the place of the link.
  void aLinkTheBoardDidNotMakeIsRefused() {
    QTemporaryDir build, runtime;
    WriteScript(build.filePath("pelmora"), kProgramStub);
    // Makes a plain file where its link belongs, then dies.
    WriteScript(build.filePath("pelmora-vboard"),
                "#!/usr/bin/env bash\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/board.args\"\n"
                ": > \"$2\"\nexit 3\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p.setProcessEnvironment(env);
    p.start(Launcher(), {build.path(), "--x"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("virtual board did not start")));
    QCOMPARE(Lines(build.filePath("program.args")), QStringList{"<none>"});
  }

  // The language asked for on the command line is the started board's too.
  void theBoardTakesTheLanguageOfTheRun_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("boardArgs");  // after "--link LINK"
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << QStringList{"--lang", "en"};
    QTest::newRow("--lang=zh") << QStringList{"--x", "--lang=zh"} << QStringList{"--lang", "zh"};
    QTest::newRow("none") << QStringList{"--x"} << QStringList{};
  }
  void theBoardTakesTheLanguageOfTheRun() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, boardArgs);
    QTemporaryDir build, runtime;
    WriteScript(build.filePath("pelmora"), kProgramStub);
    WriteScript(build.filePath("pelmora-vboard"), kBoardStub);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    run.setProcessEnvironment(env);
    run.start(Launcher(), QStringList{build.path()} + args);
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 7);
    const QStringList board = Lines(build.filePath("board.args"));
    QCOMPARE(board.value(0), QStringLiteral("--link"));
    QCOMPARE(board.mid(2), boardArgs);
    QCOMPARE(Lines(build.filePath("program.args")), QStringList({"--port", board.value(1)}) + args);
  }
};

QTEST_GUILESS_MAIN(TestRunScript)
#include "tst_runscript.moc"
