// 生成文件 names the folder it wrote to and, with the window on a running
// virtual board, offers to open the files there: the real window on the
// board's link, the board a process of its own asked over its socket and read
// back from its log; and the board opening nothing but an existing data file.
#include "common/BoardOpenLink.h"
#include "res/Strings.h"
#include "res/StringsCheck.h"
#include "res/Templates.h"
#include "support/Child.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
QString Executable() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora-vboard"); }

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A headless board process with its link, its socket and its log in a folder of its own.
struct Board {
  QTemporaryDir dir;
  QProcess proc;
  QString link = dir.filePath(QStringLiteral("board"));
  QString logPath = dir.filePath(QStringLiteral("log"));

  bool Start() {
    proc.start(Executable(), {QStringLiteral("--link"), link, QStringLiteral("--log"), logPath});
    return proc.waitForStarted(10000) &&
           QTest::qWaitFor([this] { return !RunningBoardSocket(link).isEmpty() && !Log().isEmpty(); }, 10000);
  }
  QString Log() const {
    QFile f(logPath);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  bool Stop() { return SignalChild(proc, SIGTERM) && proc.waitForFinished(10000); }
  ~Board() {
    if (proc.state() != QProcess::NotRunning) Stop();
  }
};

// Three rows moving channel 1.
struct ExportWindow : CTestWindow {
  explicit ExportWindow(const QString& port = {}) {
    MakeSequenceOf(
        dir.filePath("data.mdb"), {1000, 500, 500}, [](int) { return 0; },
        [](int i, int k) { return k == 0 ? 130 + i : 125; });
    if (!port.isEmpty()) options.portDevice = port;
    QDir(dir.path()).mkdir("out");
    QDir::setCurrent(Out());
  }
  QString Out() const { return QDir(dir.filePath("out")).absolutePath(); }
  const ShownMessage& Done() const { return ui.messages.last(); }
};
}  // namespace

class TestVboardExportCheck : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY2(QFileInfo(Executable()).isExecutable(), qPrintable(Executable())); }

  // No virtual board: "生成文件成功！" as always, the folder on a line under
  // it, and OK alone.
  void messageNamesTheFolder() {
    ExportWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1099);
    QCOMPARE(w.ui.Texts().last(), QString::fromUtf8("生成文件成功！"));
    QCOMPARE(w.Done().detail, QString::fromUtf8("文件夹：") + QDir::toNativeSeparators(w.Out()));
    QVERIFY(w.Done().choice.isEmpty());
    QVERIFY(QFileInfo::exists(w.Out() + "/data_H.bin"));
  }

  // On the board's link: the button is offered; chosen, the board plays the
  // file just written, from that folder.
  void checkOpensTheFilesOnTheBoard() {
    Board board;
    QVERIFY(board.Start());
    ExportWindow w(board.link);
    QVERIFY(w.Start());
    w.ui.boxAnswers = {IDOK, CUiSeam::kIdChoice};
    w.dlg->OnCommand(1099);
    QCOMPARE(w.ui.Texts().last(), QString::fromUtf8("生成文件成功！"));
    QCOMPARE(w.Done().detail, QString::fromUtf8("文件夹：") + QDir::toNativeSeparators(w.Out()));
    QCOMPARE(w.Done().choice, QString::fromUtf8("在虚拟舵机板上检查"));
    const QString bin = w.Out() + "/data_H.bin";
    QTRY_VERIFY_WITH_TIMEOUT(board.Log().contains(QStringLiteral("playing %1 (3 records), looping").arg(bin)), 10000);
    QVERIFY(board.Log().contains(QStringLiteral("asked to open ") + bin));
    QVERIFY(board.Log().contains(QStringLiteral("data_D.txt agrees")));
    QCOMPARE(w.ui.messages.size(), 2);  // nothing went wrong to be told
  }

  // OK alone: the board is not asked.
  void okAloneOpensNothing() {
    Board board;
    QVERIFY(board.Start());
    ExportWindow w(board.link);
    QVERIFY(w.Start());
    w.dlg->OnCommand(1099);
    QCOMPARE(w.Done().choice, QString::fromUtf8("在虚拟舵机板上检查"));
    QTest::qWait(300);
    QVERIFY(!board.Log().contains(QStringLiteral("asked to open")));
  }

  // A board that ended is no board to check on: its link leads nowhere.
  void aBoardThatEndedIsNotOffered() {
    Board board;
    QVERIFY(board.Start());
    ExportWindow w(board.link);
    QVERIFY(w.Start());
    QVERIFY(board.Stop());
    QVERIFY(!QFileInfo::exists(BoardOpenSocketFor(board.link)));
    w.dlg->OnCommand(1099);
    QVERIFY(w.Done().choice.isEmpty());
  }

  void boardOpensOnlyADataFile_data() {
    QTest::addColumn<QString>("name");      // in a folder of the test's; "" for the folder itself
    QTest::addColumn<QByteArray>("bytes");  // the file's; null: none made
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("why");       // empty: opened
    QTest::newRow("a data file") << "data_H.bin" << QByteArray::fromHex("0032C90082FFFE") << false << QString();
    QTest::newRow("a board's data file") << "data_H_2.bin" << QByteArray::fromHex("0019FFFE") << false << QString();
    QTest::newRow("missing") << "data_H.bin" << QByteArray() << false << "no such file";
    QTest::newRow("relative") << "data_H.bin" << QByteArray::fromHex("0019FFFE") << true << "not an absolute path";
    QTest::newRow("a folder") << "" << QByteArray() << false << "not a file";
    QTest::newRow("not .bin") << "data_D.txt" << QByteArray("25,255,254") << false << "not a data file (.bin)";
    QTest::newRow("not a data file") << "x.bin" << QByteArray("#!/bin/sh\n") << false
                                     << "not a data file (it does not begin with 0)";
  }
  void boardOpensOnlyADataFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, relative);
    QFETCH(QString, why);
    Board board;
    QVERIFY(board.Start());
    QTemporaryDir files;
    const QString path = name.isEmpty() ? files.path() : files.filePath(name);
    if (!bytes.isNull()) WriteFile(path, bytes);
    const QString asked = relative ? QDir(QDir::currentPath()).relativeFilePath(path) : path;
    QCOMPARE(AskBoardToOpen(BoardOpenSocketFor(board.link), asked), why);
    if (why.isEmpty()) {
      QTRY_VERIFY_WITH_TIMEOUT(board.Log().contains(QStringLiteral("playing ") + path), 10000);
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(board.Log().contains(QStringLiteral("refused to open %1: %2").arg(asked, why)), 10000);
      QVERIFY(!board.Log().contains(QStringLiteral("playing")));
    }
  }

  // A request that never ends its line is refused once it is too long for a path.
  void anEndlessRequestIsRefused() {
    Board board;
    QVERIFY(board.Start());
    QLocalSocket s;
    s.connectToServer(BoardOpenSocketFor(board.link));
    QVERIFY(s.waitForConnected(5000));
    s.write(QByteArray(kMaxOpenRequestBytes + 10, '/'));
    QVERIFY(s.waitForBytesWritten(5000));
    QByteArray answer;
    QVERIFY(QTest::qWaitFor([&] {
      s.waitForReadyRead(50);
      answer += s.readAll();
      return answer.contains('\n');
    }, 10000));
    QCOMPARE(answer, QByteArray("refused: the request is too long\n"));
    QVERIFY(!board.Log().contains(QStringLiteral("playing")));
  }
};

QTEST_MAIN(TestVboardExportCheck)
#include "tst_vboard_export_check.moc"
