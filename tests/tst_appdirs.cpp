// Where config.ini and data.mdb live.
#include "app/StartupOptions.h"

#include <QtTest>

class TestAppDirs : public QObject {
  Q_OBJECT
 private slots:
  // Rows pair a program folder and its writable flag with the two folders expected. Being writable
  // is not enough: "/usr/local/bin" still gives the per-user folders, while "/work/cabin", which
  // merely ends in the same letters, keeps both files beside the program.
  void folders_data() {
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("data");
    const QString xc = "/home/u/.config/pelmora", xd = "/home/u/.local/share/pelmora";
    QTest::newRow("build folder") << "/work/p/build" << true << "/work/p/build" << "/work/p/build";
    QTest::newRow("read-only folder") << "/opt/pelmora" << false << xc << xd;
    QTest::newRow("installed, writable by root") << "/usr/local/bin" << true << xc << xd;
    QTest::newRow("installed with a trailing slash") << "/usr/bin/" << true << xc << xd;
    QTest::newRow("a folder named like bin") << "/work/cabin" << true << "/work/cabin" << "/work/cabin";
  }
  void folders() {
    QFETCH(QString, exeDir);
    QFETCH(bool, writable);
    QFETCH(QString, config);
    QFETCH(QString, data);
    // The per-user folders passed here must stay equal to xc and xd in folders_data().
    const AppDirs d = ResolveAppDirs(exeDir, writable, "/home/u/.config/pelmora", "/home/u/.local/share/pelmora");
    QCOMPARE(d.configDir, config);
    QCOMPARE(d.dataDir, data);
  }
};

// No application object exists during this test.
QTEST_APPLESS_MAIN(TestAppDirs)
#include "tst_appdirs.moc"
