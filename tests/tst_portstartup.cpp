// Start-up help on the terminal when the board's device cannot be opened,
// and `pelmora --list-ports`: the same list of serial devices.
#include "link/SerialDevices.h"
#include "res/Strings.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

#include <unistd.h>

namespace {
// Everything written to standard error while `run` runs.
QString CaptureStderr(const std::function<void()>& run) {
  QTemporaryFile file;
  // Without a file, `run` is not called at all, so a caller must not take its effects for granted.
  if (!file.open()) return QStringLiteral("<no file>");
  // Text buffered earlier goes to the real stderr first, so it cannot turn up in the capture.
  std::fflush(stderr);
  // The swap is made on descriptor 2 itself, so it catches output by stdio, by Qt's messages or by
  // a plain write alike; the duplicate is what brings the old target back.
  const int saved = ::dup(2);
  ::dup2(file.handle(), 2);
  run();
  // Must come before descriptor 2 is restored, or buffered text would miss the file.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  // The duplicated descriptor shares its offset with `file`, so after the writes the position is
  // at their end; reading has to start again from 0.
  file.seek(0);
  return QString::fromLocal8Bit(file.readAll());
}
}  // namespace

class TestPortStartup : public QObject {
  Q_OBJECT
 private slots:
  void deviceDescriptions_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("line");
    QTest::newRow("USB adapter") << "USB-Serial Controller" << "Prolific" << true
                                 << "/dev/ttyX  USB-Serial Controller, Prolific, USB 067b:2303";
    QTest::newRow("nothing known") << "" << "" << false << "/dev/ttyX";
    // A maker equal to the description is given once, not as "FT232R, FT232R".
    QTest::newRow("maker named twice") << "FT232R" << "FT232R" << false << "/dev/ttyX  FT232R";
  }
  void deviceDescriptions() {
    QFETCH(QString, description);
    QFETCH(QString, manufacturer);
    QFETCH(bool, usb);
    QFETCH(QString, line);
    // The ids are set in every row, so the rows with `usb` false also prove that they are then
    // left out. 0x067b must print as 067b, with its leading zero.
    SerialDevice d{QStringLiteral("/dev/ttyX"), description, manufacturer, usb, 0x067b, 0x2303};
    QCOMPARE(SerialDeviceLines({d}), QStringList{line});
  }

  void startUpHelpSaysWhatToDo_data() {
    QTest::addColumn<bool>("denied");
    QTest::addColumn<bool>("anyDevice");
    QTest::newRow("missing, none present") << false << false;
    QTest::newRow("denied, one present") << true << true;
  }
  void startUpHelpSaysWhatToDo() {
    QFETCH(bool, denied);
    QFETCH(bool, anyDevice);
    QList<SerialDevice> devices;
    if (anyDevice) devices << SerialDevice{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("CP2102"), {}, true, 0x10c4, 0xea60};
    // Both rows pass the same reason text, so the "dialout" hint has to follow the `denied` flag
    // and not the wording.
    const QString help = StartupPortHelp(QStringLiteral("/dev/ttyS0"), QStringLiteral("Permission denied"), denied, devices);
    QVERIFY(help.contains(QStringLiteral("/dev/ttyS0: Permission denied")));
    QCOMPARE(help.contains(QStringLiteral("dialout")), denied);
    QCOMPARE(help.contains(QStringLiteral("/dev/ttyUSB0  CP2102, USB 10c4:ea60")), anyDevice);
    QCOMPARE(help.contains(QStringLiteral("no serial devices were found")), !anyDevice);
    QVERIFY(help.contains(QStringLiteral("--port")));
    QVERIFY(help.contains(QStringLiteral("--list-ports")));
  }

  // The window's message and its end stay as they were; the terminal learns more.
  void startUpFailureTellsTheTerminal() {
    CTestWindow w;
    w.options.portDevice = w.Path(QStringLiteral("no-such-device"));
    // Starts as true so that the check below fails if the window's start never ran.
    bool open = true;
    const QString err = CaptureStderr([&] { open = w.Start(); });
    QVERIFY(!open);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kCannotOpenPort)});
    QVERIFY2(err.contains(w.options.portDevice + QStringLiteral(": No such file or directory")), qPrintable(err));
    // The list depends on the machine; where it is empty this loop checks nothing.
    for (const QString& line : SerialDeviceLines(ListSerialDevices())) QVERIFY2(err.contains(line), qPrintable(err));
  }

  void listPortsPrintsTheSameList() {
    const QString exe = qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora");
    PELMORA_REQUIRE(QFileInfo::exists(exe), QStringLiteral("pelmora is not built at \"%1\": cmake --build build "
                                                           "--target pelmora, and run through ctest")
                                                .arg(exe));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // no window, so no display needed
    p.setProcessEnvironment(env);
    p.start(exe, {QStringLiteral("--list-ports")});
    // Also false if the program could not be started, not just after 30 seconds.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The list is read again here in the test's own process, so both readings must see the same
    // devices. `join` puts line ends only between entries, hence the one added for the last.
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()),
             SerialDeviceLines(ListSerialDevices()).join(u'\n') + u'\n');
  }
};

QTEST_MAIN(TestPortStartup)
#include "tst_portstartup.moc"
