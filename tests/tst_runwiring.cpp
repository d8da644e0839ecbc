// The run command's wiring: the program started on the virtual board's link
// (as ./run.sh does without a configured board) reaches the board with its
// bytes, and the board decodes them.
#include "res/Templates.h"
#include "support/Window.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QtTest>

#include <csignal>

namespace {
QString BoardExecutable() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora-vboard"); }
}  // namespace

class TestRunWiring : public QObject {
  Q_OBJECT
 private slots:
  void programDrivesTheVirtualBoard() {
    if (!QFileInfo::exists(BoardExecutable())) QSKIP("pelmora-vboard is not built");
    QTemporaryDir boardDir;
    const QString link = boardDir.filePath("board"), log = boardDir.filePath("log");
    QProcess board;
    board.start(BoardExecutable(), {"--link", link, "--log", log});
    QVERIFY(board.waitForStarted(10000));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(link).isSymLink(); }, 10000));

    CTestWindow w;
    w.options.portDevice = link;
    QVERIFY(w.Start());
    QVERIFY(w.ui.messages.isEmpty());  // the port opened
    // The single-channel test and a live slider: channel 3 to 200, then channel 1 to 40.
    w.dlg->Edit(1022)->setText("3");
    w.dlg->Edit(1023)->setText("200");
    w.dlg->OnCommand(1025);
    w.dlg->OnCommand(1003);
    w.dlg->m_sliderCh[0]->setValue(40);
    auto logText = [&] {
      QFile f(log);
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QVERIFY2(QTest::qWaitFor([&] { return logText().count(u'\n') >= 3; }, 10000), qPrintable(logText()));
    const QString text = logText();
    QVERIFY2(!text.contains("error", Qt::CaseInsensitive), qPrintable(text));
    // The board names what it decoded: the channels and positions sent.
    QVERIFY2(text.contains("200"), qPrintable(text));
    QVERIFY2(text.contains("40"), qPrintable(text));

    ::kill(pid_t(board.processId()), SIGTERM);
    QVERIFY(board.waitForFinished(10000));
  }
};

QTEST_MAIN(TestRunWiring)
#include "tst_runwiring.moc"
