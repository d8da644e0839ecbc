// A port remembered from the "串口" menu that is absent at start: the program
// starts without it, says so once, keeps the menu working, and connects when
// the port appears (a pseudo-terminal behind a link made later, as the
// virtual board makes it). A port named by --port still ends the program.
#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "link/BoardConnection.h"
#include "link/MSComm.h"
#include "res/Strings.h"
#include "res/StringsPort.h"
#include "res/Templates.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {
// config.ini with its channels and the remembered port.
void Remember(CTestWindow& w, const QString& port) {
  QVERIFY(WriteDefaultConfig(w.Path("config.ini")));
  WriteRaw(w.Path("config.ini"),
           ReadRaw(w.Path("config.ini")) + ToGbk(QStringLiteral("[串口]\r\n端口=%1\r\n").arg(port)));
}
}  // namespace

class TestRememberedPort : public QObject {
  Q_OBJECT
 private slots:
  void absentAtStartConnectsWhenItAppears() {
    CTestWindow w;
    const QString link = w.Path("board");
    Remember(w, link);
    w.options.portDevice.clear();  // no --port: the remembered one
    QVERIFY(w.Start());
    QCOMPARE(w.ui.messages.size(), 1);
    const ShownMessage said = w.ui.messages[0];
    QVERIFY(said.notice);  // nothing waits for it
    QVERIFY2(said.text.contains(link), qPrintable(said.text));
    QVERIFY(said.text.contains(Str::T(Str::kPortWillReconnect)));
    QVERIFY(!said.text.contains(Str::T(Str::kCannotOpenPort)));
    QVERIFY(!w.dlg->m_comm->GetPortOpen());
    QVERIFY(w.dlg->m_board->IsWatching());

    // The menu works meanwhile: it lists the port waited for.
    QMenu* menu = w.dlg->m_board->Menu();
    emit menu->aboutToShow();
    bool listed = false;
    for (QAction* a : menu->actions()) listed = listed || a->text().contains(link);
    QVERIFY(listed);

    // The board appears behind the link: connected, said once more, and bytes reach it.
    QVERIFY(PointLink(link, w.pty.SlavePath()));
    QTRY_VERIFY_WITH_TIMEOUT(w.dlg->m_comm->GetPortOpen(), 5000);
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.messages[1].text, Str::T(Str::kPortReconnected).arg(link));
    w.dlg->Edit(1023)->setText(QStringLiteral("200"));
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    const QByteArray sent = w.pty.Read(300);
    QVERIFY2(sent.endsWith(char(255)) && sent.contains(char(200)), sent.toHex(' ').constData());
  }

  // Only the remembered choice starts without its port: --port (also over a
  // remembered one) keeps the message and the end.
  void portGivenOnTheCommandLineStillEnds() {
    CTestWindow w;
    Remember(w, w.Path("board"));
    w.options.portDevice = w.Path("no-such-device");
    QVERIFY(!w.Start());
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kCannotOpenPort)});
  }
};

QTEST_MAIN(TestRememberedPort)
#include "tst_rememberedport.moc"
