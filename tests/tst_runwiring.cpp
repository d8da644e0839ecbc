// The run command's wiring: the program started on the virtual board's link
// (as ./run.sh does without a configured board) reaches the board with its
// bytes, and the board decodes them.
#include "res/Templates.h"
#include "support/Child.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <QtTest>

#include <csignal>

namespace {
QString BoardExecutable() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora-vboard"); }

// The moves the board decoded, in order, one "chN -> P" per channel item of
// each message line ("direct ch1 -> 40 [...]", "timed move 10 (200 ms): ch3
// -> 200 rate 213 [...]"); lines that are not messages are left out.
QStringList DecodedMoves(const QString& log) {
  static const QRegularExpression message(QStringLiteral("^\\s*\\d+ ms  (direct |timed move [^:]*: )(.*) \\[[0-9A-F ]*\\]$"));
  static const QRegularExpression item(QStringLiteral("ch(\\d+) -> (\\d+)"));
  QStringList out;
  for (const QString& line : log.split(u'\n')) {
    const QRegularExpressionMatch m = message.match(line);
    if (!m.hasMatch()) continue;
    for (const QString& part : m.captured(2).split(QStringLiteral(", "))) {
      const QRegularExpressionMatch i = item.match(part);
      if (i.hasMatch()) out << QStringLiteral("ch%1 -> %2").arg(i.captured(1), i.captured(2));
    }
  }
  return out;
}
}  // namespace

class TestRunWiring : public QObject {
  Q_OBJECT
 private slots:
  void programDrivesTheVirtualBoard() {
    PELMORA_REQUIRE(QFileInfo(BoardExecutable()).isExecutable(),
                    QStringLiteral("no virtual board at \"%1\": build it (cmake --build build --target "
                                   "pelmora-vboard) and run this test through ctest, which names the build folder "
                                   "in PELMORA_TOOLS_DIR")
                        .arg(BoardExecutable()));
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
    QVERIFY2(QTest::qWaitFor([&] { return DecodedMoves(logText()).size() >= 3; }, 10000), qPrintable(logText()));
    // Stopped, the board has logged everything it received.
    QVERIFY(SignalChild(board, SIGTERM));
    QVERIFY(board.waitForFinished(10000));
    QCOMPARE(board.exitCode(), 0);
    const QString text = logText();
    QVERIFY2(!text.contains("error", Qt::CaseInsensitive), qPrintable(text));
    // The board names what it decoded: the channels and positions sent, in
    // order. Live control then keeps the board on the sliders' pose, so
    // channel 3, moved by the test alone, goes back to its slider's 125.
    QVERIFY2(DecodedMoves(text) == (QStringList{"ch3 -> 200", "ch1 -> 40", "ch3 -> 125"}), qPrintable(text));
  }
};

QTEST_MAIN(TestRunWiring)
#include "tst_runwiring.moc"
