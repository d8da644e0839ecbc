// An installation made by `cmake --install`: the program, the virtual
// board, the Jet helper, the desktop entry and the icon in place, the
// installed program finding its helper with no help from the build tree,
// and the example systemd unit accepted by systemd-analyze.
#include "sequence/SequenceDb.h"
#include "support/Clients.h"
#include "support/JetWriter.h"
#include "support/Requirement.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestInstall : public QObject {
  Q_OBJECT
 private slots:
  void installedProgramFindsItsParts() {
    REQUIRE_TOOL("cmake", "cmake");
    const QString build = qEnvironmentVariable("PELMORA_TOOLS_DIR");
    PELMORA_REQUIRE(QFileInfo::exists(build + "/pelmora-vboard") && QFileInfo::exists(build + "/pelmora-jetread"),
                    QStringLiteral("the programs are not built: cmake --build build"));
    QTemporaryDir prefix;
    const ClientRun install = RunClient("cmake", {"--install", build, "--prefix", prefix.path()}, 120000);
    QVERIFY2(install.exitCode == 0, install.err.constData());
    for (const char* f : {"bin/pelmora", "bin/pelmora-vboard", "libexec/pelmora/pelmora-jetread",
                          "share/applications/pelmora.desktop", "share/icons/hicolor/64x64/apps/pelmora.png"})
      QVERIFY2(QFileInfo::exists(prefix.filePath(f)), f);

    // The installed program converts a Jet file through the installed
    // helper: no build tree named, no display.
    QTemporaryDir work;
    WriteJetFile(work.filePath("old.mdb"), SequenceFixture(JetFormat::Jet4, SampleRecords(3)));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"PELMORA_TOOLS_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
    p.setProcessEnvironment(env);
    p.start(prefix.filePath("bin/pelmora"), {"--import", work.filePath("old.mdb"), work.filePath("new.mdb")});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(QFileInfo::exists(work.filePath("new.mdb")));
  }

  void exampleUnitIsAccepted() {
    REQUIRE_TOOL("systemd-analyze", "systemd");
    const QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR", PELMORA_SOURCE_TREE);
    QFile unit(source + "/tools/pelmora-show.service");
    QVERIFY(unit.open(QIODevice::ReadOnly));
    QByteArray text = unit.readAll();
    QVERIFY(text.contains("ExecStart=/usr/bin/pelmora --play "));
    // The program as built stands where the package puts it.
    text.replace("/usr/bin/pelmora", QFile::encodeName(qEnvironmentVariable("PELMORA_TOOLS_DIR") + "/pelmora"));
    QTemporaryDir dir;
    QFile copy(dir.filePath("pelmora-show.service"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    copy.close();
    const ClientRun verify = RunClient("systemd-analyze", {"verify", copy.fileName()});
    QVERIFY2(verify.exitCode == 0, (verify.out + verify.err).constData());
  }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
