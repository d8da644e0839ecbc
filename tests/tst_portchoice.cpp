// The "串口" menu on real pseudo-terminals: choosing a device sends there and
// remembers it in config.ini (only that key's bytes change), a refused open
// keeps the port in use, "断开" closes it, and the menu lists what is there.
#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "link/BoardConnection.h"
#include "link/MSComm.h"
#include "link/PortPathDlg.h"
#include "res/Strings.h"
#include "res/StringsPort.h"
#include "res/Templates.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }

// config.ini as an older installation left it: CRLF lines, GBK text, and a
// channel name whose second byte is "]" (癩 is B0 5D).
QByteArray Channels(int from, int to) {
  QByteArray out;
  for (int k = from; k <= to; ++k) {
    out += ToGbk(QStringLiteral("[通道%1]\r\n").arg(k));
    out += ToGbk(k == 1 ? QStringLiteral("名称=癩腿]\r\n") : QStringLiteral("名称=关节%1\r\n").arg(k));
    out += ToGbk(QStringLiteral("最小极限=10\r\n最大极限=240\r\n中位=%1\r\n").arg(100 + k));
  }
  return out;
}
QByteArray PortKey(const QString& device) { return ToGbk(QStringLiteral("端口=") + device + QStringLiteral("\r\n")); }

// Answers "其他端口…" by typing `path`.
std::function<int(QDialog&)> TypePath(const QString& path) {
  return [path](QDialog& d) {
    auto* dlg = qobject_cast<CPortPathDlg*>(&d);
    if (!dlg) return int(IDCANCEL);
    dlg->PathEdit()->setText(path);
    return int(IDOK);
  };
}

QMenu* OpenedPortMenu(CPelmoraDlg& dlg) {
  QMenu* menu = dlg.m_board->Menu();
  emit menu->aboutToShow();
  return menu;
}

// The device items of the opened menu (those before its first separator),
// "*" before the checked one.
QStringList DeviceItems(CPelmoraDlg& dlg) {
  QStringList items;
  for (QAction* a : OpenedPortMenu(dlg)->actions()) {
    if (a->isSeparator()) break;
    items << (a->isChecked() ? QStringLiteral("*") : QString()) + a->text();
  }
  return items;
}

// A host with no window behind it, noting what the connection asks of it.
struct StubBoardHost : CBoardHost {
  QWidget* window;
  QString config;
  int allNotSent = 0, menuCommands = 0;
  StubBoardHost(QWidget* w, QString c) : window(w), config(std::move(c)) {}
  QWidget* Window() override { return window; }
  void MarkNotSent(const QList<int>&) override {}
  void MarkAllNotSent() override { ++allNotSent; }
  QString ConfigPath() override { return config; }
  void RunMenuCommand(const std::function<void()>& command) override {
    ++menuCommands;
    command();
  }
};

QList<SerialDevice> Listed(const QStringList& paths) {
  QList<SerialDevice> out;
  for (const QString& p : paths) out << SerialDevice{p, {}, {}, false, 0, 0};
  return out;
}
}  // namespace

class TestPortChoice : public QObject {
  Q_OBJECT
 private slots:
  void choosingSendsThereAndRewritesOnlyTheKey_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");  // "@" stands for the new key line
    const QByteArray all = Channels(1, 16);
    QTest::newRow("no key yet") << all << all + ToGbk(QStringLiteral("[串口]\r\n")) + "@";
    const QByteArray mid = Channels(1, 8) + ToGbk(QStringLiteral("[串口]\r\n; 板子]在这里\r\n")) +
                           PortKey(QStringLiteral("/dev/ttyUSB9")) + ToGbk(QStringLiteral("备注=癩\r\n"));
    QByteArray midAfter = mid;
    midAfter.replace(PortKey(QStringLiteral("/dev/ttyUSB9")), "@");
    QTest::newRow("key in the middle") << mid + Channels(9, 16) << midAfter + Channels(9, 16);
  }
  void choosingSendsThereAndRewritesOnlyTheKey() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    CTestWindow w;
    WriteRaw(w.Path("config.ini"), before);
    QVERIFY(w.Start());
    CPty board;
    w.ui.onModal = TypePath(board.SlavePath());
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    QCOMPARE(w.ui.Texts(), QStringList());
    after.replace("@", PortKey(board.SlavePath()));
    QCOMPARE(ReadRaw(w.Path("config.ini")), after);

    // The next message goes to the new port, and only there. The board may
    // have restarted: the test command at channel 1's last-sent position
    // still carries the channel (slowest rate code).
    w.dlg->Edit(1023)->setText(QStringLiteral("125"));
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(board.Read(), Hex("020AC9007DFF"));
    QCOMPARE(w.pty.Read(50), QByteArray());
    // Sent once: the same command again is the 3-byte message.
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(board.Read(), Hex("020AFF"));
  }

  // The choice outlives the program: a start without --port opens it.
  void choiceSurvivesARestart() {
    CTestWindow w;
    QVERIFY(w.Start());
    CPty board;
    w.ui.onModal = TypePath(board.SlavePath());
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    w.dlg.reset();
    CloseSequenceDatabase();
    w.options.portDevice.clear();
    QVERIFY(w.Start());
    QCOMPARE(w.dlg->m_comm->DeviceName(), board.SlavePath());
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(board.Read().left(2), Hex("020A"));
  }

  void refusedOpenKeepsThePortInUse_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "No such file or directory";
    QTest::newRow("regular file") << "config.ini" << "Inappropriate ioctl for device";
    QTest::newRow("folder") << "." << "Is a directory";
  }
  void refusedOpenKeepsThePortInUse() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    CTestWindow w;
    QVERIFY(w.Start());
    const QByteArray config = ReadRaw(w.Path("config.ini"));
    const QString path = w.Path(name);
    w.ui.onModal = TypePath(path);
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    QCOMPARE(w.ui.messages.size(), 1);
    const QString text = w.ui.messages[0].text;
    QVERIFY2(text.startsWith(Str::T(Str::kPortOpenFailed).arg(path, reason)), qPrintable(text));
    QVERIFY(text.contains(w.pty.SlavePath()));  // the port kept is named
    QVERIFY(!w.ui.messages[0].notice);
    QCOMPARE(ReadRaw(w.Path("config.ini")), config);
    QVERIFY(w.dlg->m_comm->GetPortOpen());
    QCOMPARE(w.dlg->m_comm->DeviceName(), w.pty.SlavePath());
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.Read(), Hex("020A0000FF"));  // 125 -> 0, rate 621: no code; nothing flagged
  }

  void disconnectClosesThePort() {
    CTestWindow w;
    QVERIFY(w.Start());
    const QByteArray config = ReadRaw(w.Path("config.ini"));
    w.dlg->MenuAction(ID_PORT_DISCONNECT)->trigger();
    QVERIFY(!w.dlg->m_comm->GetPortOpen());
    QVERIFY(!w.dlg->m_board->IsWatching());
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.Read(100), QByteArray());
    QCOMPARE(w.ui.Texts(), QStringList());
    QCOMPARE(ReadRaw(w.Path("config.ini")), config);
    // Choosing it again sends there again.
    w.ui.onModal = TypePath(w.pty.SlavePath());
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.Read().left(2), Hex("020A"));
  }

  // Devices first, the port in use checked (a pseudo-terminal is not in the
  // system's list, so it is added); then "其他端口…" and "断开".
  void menuListsThePortInUseChecked() {
    CTestWindow w;
    QVERIFY(w.Start());
    QMenu* menu = OpenedPortMenu(*w.dlg);
    QList<QAction*> items = menu->actions();
    QCOMPARE(items.first()->text(), w.pty.SlavePath());
    QVERIFY(items.first()->isCheckable() && items.first()->isChecked());
    for (QAction* a : items.mid(1)) QVERIFY(!a->isChecked());
    QCOMPARE(items.last(), w.dlg->MenuAction(ID_PORT_DISCONNECT));
    QCOMPARE(items[items.size() - 2], w.dlg->MenuAction(ID_PORT_OTHER));
    QVERIFY(items[items.size() - 3]->isSeparator());
    const int count = int(items.size());
    QCOMPARE(OpenedPortMenu(*w.dlg)->actions().size(), count);  // read afresh, not added to

    // After "断开" the device stays listed, to be chosen again, unchecked.
    w.dlg->MenuAction(ID_PORT_DISCONNECT)->trigger();
    items = OpenedPortMenu(*w.dlg)->actions();
    for (QAction* a : items) QVERIFY(!a->isChecked());
    QVERIFY(std::any_of(items.begin(), items.end(), [&](QAction* a) { return a->text() == w.pty.SlavePath(); }));
  }

  // Devices met in this run that the system does not list, in the order
  // first met; then the system's, by path.
  void menuOrder_data() {
    QTest::addColumn<QStringList>("met");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("order");
    const QStringList system{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")};
    QTest::newRow("none met") << QStringList() << system << system;
    QTest::newRow("a board's link, then a terminal")
        << QStringList{QStringLiteral("/run/vboard"), QStringLiteral("/dev/pts/7")} << system
        << QStringList{QStringLiteral("/run/vboard"), QStringLiteral("/dev/pts/7"), QStringLiteral("/dev/ttyS0"),
                       QStringLiteral("/dev/ttyUSB0")};
    QTest::newRow("a listed one met stays in its place")
        << QStringList{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/run/vboard")} << system
        << QStringList{QStringLiteral("/run/vboard"), QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")};
    QTest::newRow("a listed one gone keeps the place it was met in")
        << QStringList{QStringLiteral("/run/vboard"), QStringLiteral("/dev/ttyUSB0")} << system.mid(0, 1)
        << QStringList{QStringLiteral("/run/vboard"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyS0")};
  }
  void menuOrder() {
    QFETCH(QStringList, met);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, order);
    QCOMPARE(PortMenuOrder(met, Listed(listed)), order);
  }

  // The menu keeps its order: the board in use first, a second board chosen
  // after it, and neither moves when one is chosen or after "断开".
  void menuKeepsItsOrder() {
    CTestWindow w;
    QVERIFY(w.Start());
    CPty second;
    const QString a = w.pty.SlavePath(), b = second.SlavePath();
    const QStringList system = DeviceItems(*w.dlg).mid(1);  // what the system lists here, after the board
    QCOMPARE(DeviceItems(*w.dlg), QStringList{u'*' + a} + system);
    w.ui.onModal = TypePath(b);
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    QVERIFY(SameDevice(w.dlg->m_comm->DeviceName(), b));
    QCOMPARE(DeviceItems(*w.dlg), QStringList({a, u'*' + b}) + system);
    w.dlg->MenuAction(ID_PORT_DISCONNECT)->trigger();
    QCOMPARE(DeviceItems(*w.dlg), QStringList({a, b}) + system);
    OpenedPortMenu(*w.dlg)->actions().first()->trigger();  // the same first item: the first board
    QVERIFY(w.dlg->m_comm->GetPortOpen());
    QCOMPARE(w.dlg->m_comm->DeviceName(), a);
    QCOMPARE(DeviceItems(*w.dlg), QStringList({u'*' + a, b}) + system);
    w.dlg->MenuAction(ID_PORT_DISCONNECT)->trigger();
    QCOMPARE(DeviceItems(*w.dlg), QStringList({a, b}) + system);
  }

  // The connection needs nothing of the main window but its host: a device
  // chosen from its menu (through the host's command) is opened, every
  // channel counts as not sent, and the choice lands in the host's config.ini.
  void connectionNeedsOnlyItsHost() {
    QTemporaryDir dir;
    QWidget window;
    auto host = std::make_unique<StubBoardHost>(&window, dir.filePath(QStringLiteral("config.ini")));
    StubBoardHost* stub = host.get();
    CMSComm comm;
    CBoardConnection board(std::move(host), &comm);
    QMenu menu;
    menu.addAction(QStringLiteral("other"));
    board.AttachMenu(&menu);
    CPty pty;
    board.ChoosePort(pty.SlavePath());
    QVERIFY(comm.GetPortOpen());
    QCOMPARE(stub->allNotSent, 1);
    QVERIFY(ReadRaw(stub->config).endsWith(ToGbk(QStringLiteral("[串口]\r\n")) + PortKey(pty.SlavePath())));
    emit menu.aboutToShow();
    menu.actions().first()->trigger();  // the device in use, chosen again
    QCOMPARE(stub->menuCommands, 1);
    QCOMPARE(stub->allNotSent, 2);
    QCOMPARE(board.parent(), &window);
  }

  // The item of the port in use: it stays open, is remembered, and every
  // channel is sent again (the operator's way to bring a restarted board in line).
  void itemOfThePortInUseKeepsItOpen() {
    CTestWindow w;
    QVERIFY(w.Start());
    QMenu* menu = OpenedPortMenu(*w.dlg);
    menu->actions().first()->trigger();
    QCOMPARE(w.ui.Texts(), QStringList());
    QVERIFY(w.dlg->m_comm->GetPortOpen());
    QVERIFY(ReadRaw(w.Path("config.ini")).endsWith(ToGbk(QStringLiteral("[串口]\r\n")) + PortKey(w.pty.SlavePath())));
    w.dlg->OnCommand(1035, CPelmoraDlg::CmdSource::Button);  // reset: the centres are 125 = last sent
    QCOMPARE(w.pty.Read(), Hex("01007DFF"));
  }

  void otherPortDialogOffersThePortInUse() {
    CTestWindow w;
    QVERIFY(w.Start());
    QString shown;
    QString name;
    bool labelled = false;
    bool okWhenEmpty = true;
    bool okWhenTyped = false;
    w.ui.onModal = [&](QDialog& d) {
      auto* dlg = qobject_cast<CPortPathDlg*>(&d);
      shown = dlg->PathEdit()->text();
      name = dlg->PathEdit()->accessibleName();
      for (QLabel* l : dlg->findChildren<QLabel*>()) labelled = labelled || l->buddy() == dlg->PathEdit();
      QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      dlg->PathEdit()->setText(QStringLiteral("  "));
      okWhenEmpty = ok->isEnabled();
      dlg->PathEdit()->setText(QStringLiteral("/dev/ttyACM0"));
      okWhenTyped = ok->isEnabled();
      return int(IDCANCEL);
    };
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    QCOMPARE(shown, w.pty.SlavePath());
    QCOMPARE(name, Str::T(Str::kPortPathName));
    QVERIFY(labelled);  // its label's mnemonic leads to it
    QVERIFY(!okWhenEmpty);
    QVERIFY(okWhenTyped);
    QVERIFY(w.dlg->m_comm->GetPortOpen());
    QCOMPARE(w.ui.Texts(), QStringList());
  }

  // A config.ini that cannot be read is not replaced by the key alone.
  void unreadableConfigIsNotWritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QVERIFY(QDir().mkdir(path));  // a folder in its place: there, but not readable as a file
    QVERIFY(!SavePortChoice(path, QStringLiteral("/dev/ttyUSB0")).isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    // A missing one becomes the default file, then the key is added.
    const QString file = dir.filePath(QStringLiteral("new.ini"));
    const QString defaults = dir.filePath(QStringLiteral("defaults.ini"));
    QVERIFY(WriteDefaultConfig(defaults));
    QCOMPARE(SavePortChoice(file, QStringLiteral("/dev/ttyUSB0")), QString());
    QCOMPARE(ReadRaw(file), ReadRaw(defaults) + ToGbk(QStringLiteral("[串口]\r\n端口=/dev/ttyUSB0\r\n")));
  }
};

QTEST_MAIN(TestPortChoice)
#include "tst_portchoice.moc"
