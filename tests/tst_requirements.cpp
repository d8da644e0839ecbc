// Tests that need something from outside the program never pass silently
// without it: run with the requirement taken away, they skip saying what to
// install or build, and under CI (CI set, and not empty, "false" or "0")
// they fail instead.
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
    QTest::addColumn<QString>("ciValue");   // CI's value; null: CI unset
    QTest::addColumn<bool>("ci");           // whether that counts as CI
    QTest::addColumn<QString>("hint");      // what the message tells the developer
    const QString ffmpeg = QStringLiteral("sudo apt-get install ffmpeg");
    const QString board = QStringLiteral("cmake --build build --target pelmora-vboard");
    const QString unset;
    QTest::newRow("no ffmpeg") << "tst_media_qt" << "PATH" << unset << false << ffmpeg;
    QTest::newRow("no ffmpeg under CI") << "tst_media_qt" << "PATH" << "true" << true << ffmpeg;
    QTest::newRow("no board") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << unset << false << board;
    QTest::newRow("no board under CI") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << "true" << true << board;
    QTest::newRow("no board, CI=1") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << "1" << true << board;
    QTest::newRow("no board, CI=false") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << "false" << false << board;
    QTest::newRow("no board, CI=0") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << "0" << false << board;
    QTest::newRow("no board, CI empty") << "tst_runwiring" << "PELMORA_TOOLS_DIR" << "" << false << board;
    QTest::newRow("no ffmpeg for the waveform") << "tst_timeline_wave" << "PATH" << unset << false << ffmpeg;
    QTest::newRow("no ffmpeg for the waveform under CI")
        << "tst_timeline_wave" << "PATH" << "true" << true << ffmpeg;
  }

  void missingRequirementSkipsOrFailsUnderCi() {
    QFETCH(QString, test);
    QFETCH(QString, variable);
    QFETCH(QString, ciValue);
    QFETCH(bool, ci);
    QFETCH(QString, hint);
    QVERIFY(m_empty.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(variable, m_empty.path());
    env.remove(QStringLiteral("CI"));
    if (!ciValue.isNull()) env.insert(QStringLiteral("CI"), ciValue);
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
