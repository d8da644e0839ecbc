// A screen reader hears a value label's new value when the transfer changes
// it: a real assistive client (pyatspi on the AT-SPI bus) listens while the
// main window, on a real X display, shows new values. The test runs itself
// again inside a private D-Bus session, an Xvfb display and the AT-SPI bus,
// with Qt's bridge on.
#include "app/PelmoraDlg.h"
#include "res/Templates.h"
#include "support/Clients.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QAccessible>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace {
constexpr char kChildVar[] = "PELMORA_A11Y_CHILD";
constexpr char kBusLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kPython[] = "/usr/bin/python3";  // Debian's, which has pyatspi

// Prints the name of every object whose accessible name changes.
constexpr char kListener[] = R"(
import pyatspi, threading, sys
def heard(e):
    print("NAME", e.source.name, flush=True)
pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
print("READY", flush=True)
threading.Timer(float(sys.argv[1]), pyatspi.Registry.stop).start()
pyatspi.Registry.start()
)";

int Heard(const QByteArray& out, const QString& name) {
  return int(out.count(("NAME " + name + "\n").toUtf8()));
}
}  // namespace

class TestA11yNames : public QObject {
  Q_OBJECT

 private slots:
  void valueLabelsAnnounceTheirNewValues() {
    if (qEnvironmentVariableIsSet(kChildVar)) return heardOnTheBus();
    REQUIRE_TOOL("dbus-run-session", "dbus");
    REQUIRE_TOOL("xvfb-run", "xvfb");
    PELMORA_REQUIRE(QFileInfo::exists(kBusLauncher), QStringLiteral("%1 is missing: %2").arg(kBusLauncher, InstallTestPackagesHint()));
    QProcess probe;
    probe.start(kPython, {"-c", "import pyatspi"});
    PELMORA_REQUIRE(probe.waitForFinished(30000) && probe.exitCode() == 0,
                    QStringLiteral("Debian's python3 cannot import pyatspi: %1").arg(InstallTestPackagesHint()));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVar, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral("%1 --launch-immediately & sleep 1; exec \"$0\" \"$@\"").arg(kBusLauncher);
    child.start("dbus-run-session",
                {"--", "xvfb-run", "-a", "-s", "-screen 0 1366x768x24", "sh", "-c", script,
                 QCoreApplication::applicationFilePath(), "valueLabelsAnnounceTheirNewValues"});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray out = child.readAll();
    QVERIFY2(child.exitCode() == 0 && out.contains("PASS   : TestA11yNames::valueLabelsAnnounceTheirNewValues"),
             out.constData());
  }

 private:
  void heardOnTheBus() {
    CTestWindow w;
    QVERIFY(w.Start());
    CPelmoraDlg& d = *w.dlg;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);  // the bridge is on the bus

    QProcess listener;
    listener.start(kPython, {"-c", kListener, "20"});
    QTRY_VERIFY_WITH_TIMEOUT(listener.bytesAvailable() > 0 || listener.state() == QProcess::NotRunning, 20000);
    QByteArray heard = listener.readAllStandardOutput();
    QVERIFY2(heard.startsWith("READY"), heard + listener.readAllStandardError());
    QTest::qWait(1000);  // the registry tells the bridge that someone listens

    const QStringList times = {"1234 ms", "2468 ms", "3702 ms"};
    for (const QString& t : times) {
      d.m_strMediaTime = t;
      d.UpdateData(false);
      QTest::qWait(200);
    }
    d.Edit(1042)->setText("2000");  // a new interval: each difference is a new value
    QVERIFY(d.UpdateData(true));
    d.UpdateData(false);
    const QString fastest = qobject_cast<QLabel*>(d.GetDlgItem(kAngleDiffIds[12]))->text();
    auto collect = [&] { heard += listener.readAllStandardOutput(); };
    QTRY_VERIFY_WITH_TIMEOUT((collect(), Heard(heard, "3702 ms") > 0 && Heard(heard, fastest) > 0), 10000);
    for (const QString& t : times) QVERIFY2(Heard(heard, t) > 0, heard.constData());
    // Values the transfer leaves as they are are not announced again.
    const int before = Heard(heard, "3702 ms");
    d.UpdateData(false);
    d.UpdateData(false);
    QTest::qWait(700);
    collect();
    QCOMPARE(Heard(heard, "3702 ms"), before);
    listener.kill();
    listener.waitForFinished();
  }
};

QTEST_MAIN(TestA11yNames)
#include "tst_a11y_names.moc"
