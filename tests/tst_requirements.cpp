// Tests that need something from outside the program never pass silently
// without it: run with the requirement taken away, they skip saying what to
// install or build, and under CI (CI set) they fail instead.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestRequirements : public QObject {
  Q_OBJECT
  QTemporaryDir m_empty;  // a folder with no programs in it

 private slots:
  void missingRequirementSkipsOrFailsUnderCi_data() {
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("variable");  // taken away by pointing it at an empty folder
    QTest::addColumn<bool>("ci");
    QTest::addColumn<QString>("hint");      // what the message tells the developer
    const QString ffmpeg = QStringLiteral("sudo apt-get install ffmpeg");
    const QString board = QStringLiteral("cmake --build build --target pelmora-vboard");
    QTest::newRow("no ffmpeg") << "tst_media_qt" << "PATH" << false << ffmpeg;
    QTest::newRow("no ffmpeg under CI") << "tst_media_qt" << "PATH" << true << ffmpeg;
    QTest::newRow("no board") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << false << board;
    QTest::newRow("no board under CI") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << true << board;
  }

  void missingRequirementSkipsOrFailsUnderCi() {
    QFETCH(QString, test);
    QFETCH(QString, variable);
    QFETCH(bool, ci);
    QFETCH(QString, hint);
    QVERIFY(m_empty.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(variable, m_empty.path());
    env.remove(QStringLiteral("CI"));
    if (ci) env.insert(QStringLiteral("CI"), QStringLiteral("true"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationDirPath() + u'/' + test, {});
    QVERIFY2(p.waitForFinished(120000), qPrintable(p.errorString()));
    const QString out = QString::fromUtf8(p.readAll());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(out.contains(hint), qPrintable(out));
    // Without its requirement no test function passed (only the set-up and
    // clean-up around them may).
    for (const QString& line : out.split(u'\n'))
      if (line.startsWith(QStringLiteral("PASS")))
        QVERIFY2(line.contains(QStringLiteral("::initTestCase()")) || line.contains(QStringLiteral("::cleanupTestCase()")),
                 qPrintable(out));
    if (ci) {
      QVERIFY2(p.exitCode() != 0, qPrintable(out));
      QVERIFY2(out.contains(QStringLiteral("FAIL!")) && out.contains(QStringLiteral("under CI")), qPrintable(out));
    } else {
      QVERIFY2(p.exitCode() == 0, qPrintable(out));
      QVERIFY2(out.contains(QStringLiteral("SKIP")) && !out.contains(QStringLiteral("FAIL!")), qPrintable(out));
    }
  }
};

QTEST_GUILESS_MAIN(TestRequirements)
#include "tst_requirements.moc"
