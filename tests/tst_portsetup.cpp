// The serial line as the program sets it up at start: which device it opens
// (--port over config.ini's "串口"/"端口" key over the first serial port, COMn
// as /dev/ttyS(n-1)), and the line settings read back from the pseudo-terminal
// the program opened: 9600 baud, 8 data bits, no parity, 1 stop bit, raw.
#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "link/MSComm.h"
#include "support/Window.h"

#include <QSerialPort>
#include <QtTest>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }

// config.ini with the port key: "[串口]" / "端口=<value>" in GBK.
// The default config.ini (a file with no channel is said to be unusable)
// with the port's section after the channels.
void WritePortKey(const QString& path, const QString& value) {
  QVERIFY(WriteDefaultConfig(path));
  QFile f(path);
  QVERIFY(f.open(QIODevice::Append));
  f.write(ToGbk(QString::fromUtf8("[串口]\r\n端口=") + value + QStringLiteral("\r\n")));
}

// What the single-channel test sends with the window's start-up values.
const QByteArray kTestMessage = Hex("020A0000FF");
}  // namespace

class TestPortSetup : public QObject {
  Q_OBJECT
 private slots:
  void resolvesTheDevice_data() {
    QTest::addColumn<int>("commPort");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("device");
    QTest::newRow("default") << 1 << "" << "" << "/dev/ttyS0";
    QTest::newRow("default of port 2") << 2 << "" << "" << "/dev/ttyS1";
    QTest::newRow("blank key") << 1 << "  " << "" << "/dev/ttyS0";
    QTest::newRow("COM1") << 1 << "COM1" << "" << "/dev/ttyS0";
    QTest::newRow("com12, any case") << 1 << "com12" << "" << "/dev/ttyS11";
    QTest::newRow("COM3 with spaces") << 1 << " COM3 " << "" << "/dev/ttyS2";
    QTest::newRow("COM0 is a name") << 1 << "COM0" << "" << "COM0";
    QTest::newRow("COM alone is a name") << 1 << "COM" << "" << "COM";
    QTest::newRow("a device path") << 1 << "/dev/ttyUSB0" << "" << "/dev/ttyUSB0";
    QTest::newRow("--port over the key") << 1 << "COM2" << "/dev/pts/9" << "/dev/pts/9";
    QTest::newRow("--port over the default") << 1 << "" << "/dev/ttyACM0" << "/dev/ttyACM0";
  }
  void resolvesTheDevice() {
    QFETCH(int, commPort);
    QFETCH(QString, configured);
    QFETCH(QString, override);
    QFETCH(QString, device);
    QCOMPARE(ResolvePortDevice(commPort, configured, override), device);
  }

  // Through the window's start-up: the device it opened is the one whose
  // line carries the bytes. "key" is the pty named in config.ini, "port" the
  // one given as --port; "" in `key`/`port` leaves that out, "missing" names
  // a device that is not there.
  void startUpOpensTheChosenDevice_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("opened");  // "key", "port", or the device name it tried
    QTest::newRow("--port over the key") << "missing" << "pty" << "port";
    QTest::newRow("--port over a COM key") << "COM4" << "pty" << "port";
    QTest::newRow("the key over the default") << "pty" << "" << "key";
    QTest::newRow("a COM key") << "COM4" << "" << "/dev/ttyS3";
    QTest::newRow("a blank key: the default") << "" << "" << "/dev/ttyS0";
  }
  void startUpOpensTheChosenDevice() {
    QFETCH(QString, key);
    QFETCH(QString, port);
    QFETCH(QString, opened);
    CTestWindow w;
    CPty keyPty;  // the device config.ini names
    const QString missing = w.Path("no-such-device");
    const QString keyValue = key == "pty" ? keyPty.SlavePath() : key == "missing" ? missing : key;
    WritePortKey(w.Path("config.ini"), keyValue);
    w.options.portDevice = port == "pty" ? w.pty.SlavePath() : QString();
    if (opened != "key" && opened != "port") {
      // No device stands in for a serial port: the name tried is the check.
      w.Start();
      QCOMPARE(w.dlg->m_comm->DeviceName(), opened);
      return;
    }
    QVERIFY(w.Start());
    QVERIFY(w.ui.messages.isEmpty());
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    CPty& chosen = opened == "port" ? w.pty : keyPty;
    CPty& other = opened == "port" ? keyPty : w.pty;
    QCOMPARE(chosen.ReadN(kTestMessage.size()).toHex(' '), kTestMessage.toHex(' '));
    QCOMPARE(other.Read(100), QByteArray());
  }

  // The line starts out cooked and at other settings; after start-up it is
  // what the board needs, read back from the device itself.
  void lineSettingsReadBackFromTheDevice() {
    CTestWindow w;
    termios before{};
    QCOMPARE(tcgetattr(w.pty.SlaveFd(), &before), 0);
    before.c_iflag |= ICRNL | IXON | IXOFF | INLCR | ISTRIP | BRKINT;
    before.c_oflag |= OPOST | ONLCR;
    before.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    before.c_cflag |= CSTOPB | CRTSCTS;
    before.c_cflag &= ~(CLOCAL | CREAD);
    cfsetispeed(&before, B1200);
    cfsetospeed(&before, B1200);
    QCOMPARE(tcsetattr(w.pty.SlaveFd(), TCSANOW, &before), 0);

    QVERIFY(w.Start());
    termios t{};
    QCOMPARE(tcgetattr(w.pty.SlaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    QCOMPARE(cfgetispeed(&t), speed_t(B9600));
    QVERIFY(!(t.c_cflag & CSTOPB));   // 1 stop bit
    QVERIFY(!(t.c_cflag & CRTSCTS));  // no hardware flow control
    QVERIFY((t.c_cflag & (CLOCAL | CREAD)) == (CLOCAL | CREAD));
    // Raw: no line editing, echo, signals, translation or software flow control.
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
    QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(t.c_iflag & (ICRNL | IXON | IXOFF | INLCR | IGNCR | ISTRIP | BRKINT), tcflag_t(0));
    // A pseudo-terminal keeps every character at 8 bits without parity
    // whatever is asked, so the data bits and parity are read from the port
    // the program set them on (it records a setting only once the device
    // took it).
    QCOMPARE(t.c_cflag & (CSIZE | PARENB), tcflag_t(CS8));
    auto* port = w.dlg->m_comm->findChild<QSerialPort*>();
    QVERIFY(port && port->isOpen());
    QCOMPARE(port->dataBits(), QSerialPort::Data8);
    QCOMPARE(port->parity(), QSerialPort::NoParity);
    QCOMPARE(port->stopBits(), QSerialPort::OneStop);
    QCOMPARE(port->baudRate(), 9600);

    // The board's XOFF and ^C are plain bytes (the program reads and drops
    // them), and the program's bytes leave unchanged: its message holds 0A,
    // which a cooked line would send as 0D 0A.
    const QByteArray fromBoard = Hex("1303");
    QCOMPARE(::write(w.pty.MasterFd(), fromBoard.constData(), size_t(fromBoard.size())), ssize_t(fromBoard.size()));
    QVERIFY(QTest::qWaitFor([&] {
      int waiting = -1;
      return ::ioctl(w.pty.SlaveFd(), FIONREAD, &waiting) == 0 && waiting == 0;
    }, 5000));
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.ReadN(kTestMessage.size()).toHex(' '), kTestMessage.toHex(' '));
    QCOMPARE(w.pty.Read(100), QByteArray());
  }
};

QTEST_MAIN(TestPortSetup)
#include "tst_portsetup.moc"
