// A start of the window loads no library only one command uses: the beat
// finder's aubio (which pulls in the whole codec tree) and the gamepad's SDL
// are not in the process once its application is up (they are loaded when
// first used: tst_sound_beats, tst_gamepad).
#include "support/Child.h"
#include "support/ProcessMaps.h"
#include "support/Requirement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

}  // namespace

class TestStartupLibraries : public QObject {
  Q_OBJECT
 private slots:
  void windowStartLoadsNeitherAubioNorSdl() {
    PELMORA_REQUIRE(QFileInfo(Program()).isExecutable(), "build the program: cmake --build build --target pelmora");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(Program(), {"--port", "/dev/null/none"});
    QVERIFY(p.waitForStarted(10000));
    // The application is up once its platform plugin is in.
    QStringList files;
    QElapsedTimer since;
    since.start();
    while (files.filter(QStringLiteral("libqoffscreen")).isEmpty() && since.elapsed() < 20000) {
      QTest::qWait(20);
      files = MappedFiles(p.processId());
    }
    QVERIFY2(!files.filter(QStringLiteral("libqoffscreen")).isEmpty(), "the window's application came up");
    QVERIFY(!files.filter(QStringLiteral("libQt6Widgets")).isEmpty());
    QCOMPARE(files.filter(QStringLiteral("libaubio")), QStringList());
    QCOMPARE(files.filter(QStringLiteral("libSDL2")), QStringList());
    QVERIFY(SignalChild(p, SIGKILL));
    QVERIFY(p.waitForFinished(5000));
  }
};

QTEST_GUILESS_MAIN(TestStartupLibraries)
#include "tst_startup_libraries.moc"
