// The main window's face, start-up, the single-channel test over a real
// pseudo-terminal, the transfers and every way the window ends.
#include "app/DialogUnits.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/SequenceDb.h"
#include "support/Window.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {
QString GroupOf(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* g = qobject_cast<QGroupBox*>(p)) return g->title();
  return {};
}
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }
}  // namespace

class TestWindow : public QObject {
  Q_OBJECT
  std::unique_ptr<CTestWindow> m_shared;  // one window for the rows of the face's table

 private slots:
  void controlsHaveIdCaptionAndGroup_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    auto row = [](int id, const char* caption, const char* group) {
      QTest::addRow("%d", id) << id << QString::fromUtf8(caption) << QString::fromUtf8(group);
    };
    row(1003, "启用滑竿", "时间设定");
    row(1021, "", "时间设定");
    row(1022, "", "单路测试");
    row(1023, "", "单路测试");
    row(1047, "", "单路测试");
    row(1025, "发送", "单路测试");
    row(1035, "复位", "操作");
    row(1036, "添加", "操作");
    row(1039, "修改", "操作");
    row(1037, "删除", "操作");
    row(1089, "设置", "操作");
    row(1093, "退出", "操作");
    row(1042, "", "数据库");
    row(1059, "", "数据库");
    row(1041, "自动播放", "数据库");
    row(1044, "上一个", "数据库");
    row(1045, "下一个", "数据库");
    row(1040, "新建", "数据库");
    row(1038, "载入", "数据库");
    row(1117, "另存为", "数据库");
    row(1099, "生成文件", "数据库");
    row(1098, "", "推荐角度差值");
    row(1111, "", "推荐角度差值");
    row(1112, "播放", "");
    row(1113, "打开", "");
    row(1116, "停止", "");
    row(1114, "跳到", "");
    row(1048, "", "");
    row(1060, "", "");
    row(1034, "", "");
    for (int k = 1; k <= 16; ++k) {
      row(ChannelSliderId(k), "", "通道控制");
      row(ChannelValueEditId(k), "", "通道控制");
      row(ChannelLabelId(k), "", "通道控制");
    }
  }
  void controlsHaveIdCaptionAndGroup() {
    QFETCH(int, id);
    QFETCH(QString, caption);
    QFETCH(QString, group);
    if (!m_shared) {
      m_shared = std::make_unique<CTestWindow>();
      QVERIFY(m_shared->Start());
    }
    CPelmoraDlg& d = *m_shared->dlg;
    QWidget* c = d.GetDlgItem(id);
    QVERIFY(c);
    if (!caption.isEmpty()) QCOMPARE(d.GetDlgItemText(id), caption);
    QCOMPARE(GroupOf(c), group);
    QVERIFY(c->focusPolicy() != Qt::NoFocus || qobject_cast<QLabel*>(c));
    if (qobject_cast<QLineEdit*>(c) || qobject_cast<QSlider*>(c)) QVERIFY(!c->accessibleName().isEmpty());
  }

  void controlsSitInOrderAsTheTemplatePlacesThem() {
    CTestWindow w;
    QVERIFY(w.Start());
    // Channel columns run left to right; "发送" stands below the test's edits.
    for (int k = 2; k <= 16; ++k)
      QVERIFY(w.dlg->m_sliderCh[size_t(k - 1)]->x() > w.dlg->m_sliderCh[size_t(k - 2)]->x());
    auto* send = w.dlg->GetDlgItem(1025);
    QVERIFY(send->y() > w.dlg->GetDlgItem(1022)->y());
    QVERIFY(qobject_cast<QPushButton*>(send)->isDefault());
    // Dialog units become pixels with the font's metrics: the 20 x 174 slider
    // keeps its shape, and x and y scale by a quarter and an eighth of the units.
    const DialogBaseUnits base = BaseUnitsFor(w.dlg->font());
    QVERIFY(qAbs(w.dlg->m_sliderCh[0]->width() - 20 * base.cx / 4.0) <= 1);
    QVERIFY(qAbs(w.dlg->m_sliderCh[0]->height() - 174 * base.cy / 8.0) <= 1);
  }

  void menuHasEveryItemInOrder() {
    CTestWindow w;
    QVERIFY(w.Start());
    QStringList seen;
    for (QAction* top : w.dlg->MenuBar()->actions()) {
      seen << top->text();
      for (QAction* a : top->menu()->actions()) seen << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    QCOMPARE(seen.join(u'|'),
             QString::fromUtf8("文件|新建...|载入...|另存...|生成文件|-|退出|"
                               "操作|启用/锁定滑竿|复位|添加|修改|删除|-|设置...|"
                               "-|插入|复制行|粘贴行|上移|下移|-|撤销|重做|"
                               "动作播放|自动播放/停止|上一个|下一个|"
                               "媒体播放|打开...|播放|停止|关于|关于"));
  }

  void startUpState() {
    CTestWindow w;
    QVERIFY(w.Start());
    CPelmoraDlg& d = *w.dlg;
    QCOMPARE(d.GetDlgItemText(1021), QStringLiteral("5"));
    QCOMPARE(d.GetDlgItemText(1022), QStringLiteral("1"));
    QCOMPARE(d.GetDlgItemText(1023), QStringLiteral("0"));
    QCOMPARE(d.GetDlgItemText(1047), QStringLiteral("201"));
    QCOMPARE(d.GetDlgItemText(1042), QStringLiteral("120"));
    QCOMPARE(d.GetDlgItemText(1048), QStringLiteral("0"));
    QCOMPARE(d.GetDlgItemText(1115), QStringLiteral("0 ms"));
    QCOMPARE(d.GetDlgItemText(1118), Str::T(Str::kNoMedia));
    QCOMPARE(d.m_sliderInterval->minimum(), 6);
    QCOMPARE(d.m_sliderInterval->maximum(), 250);
    QCOMPARE(d.m_sliderInterval->value(), 6);
    QVERIFY(!d.m_btnPlay->isEnabled());
    for (QSlider* s : d.m_sliderCh) QVERIFY(!s->isEnabled());
    for (int v : d.m_nLastSent) QCOMPARE(v, 125);
    QVERIFY(d.windowTitle().endsWith(QString::fromUtf8("   ---Marovane--Quintarel")));
    QVERIFY(QFile::exists(w.Path("config.ini")));
    QVERIFY(w.ui.messages.isEmpty());
    QCOMPARE(w.pty.Read(100), QByteArray());  // nothing is sent at start-up
  }

  void portThatCannotBeOpenedEndsTheProgram() {
    CTestWindow w;
    w.options.portDevice = w.Path("no-such-device");
    QVERIFY(!w.Start());
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kCannotOpenPort)});
    QCOMPARE(w.dlg->EndResult(), int(IDOK));
    // The remaining start-up steps still ran.
    QVERIFY(QFile::exists(w.Path("config.ini")));
    QVERIFY(QFile::exists(w.Path("data.mdb")));
  }

  void portNamedInConfigIni() {
    CTestWindow w;
    // A config.ini naming the port (GBK): "[串口]" / "端口=<pty>".
    QFile f(w.Path("config.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("5BB4AEBFDA5D0D0A") + QByteArray::fromHex("B6CBBFDA3D") +
            w.pty.SlavePath().toLocal8Bit() + "\r\n");
    f.close();
    w.options.portDevice.clear();
    QVERIFY(w.Start());
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.ReadN(5).toHex(' '), Hex("020A0000FF").toHex(' '));
  }

  void singleChannelTestOverThePty() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    // Enter in an edit presses the default button "发送": channel 1 to 0 at speed 201.
    w.dlg->Edit(1023)->setFocus();
    QTest::keyClick(w.dlg->Edit(1023), Qt::Key_Return);
    QCOMPARE(w.pty.ReadN(5).toHex(' '), Hex("020A0000FF").toHex(' '));
    QCOMPARE(w.dlg->m_nLastSent[0], 0);
    // Channel 3 to 200: rate 373, rising class 13.
    w.dlg->Edit(1022)->setText("3");
    w.dlg->Edit(1023)->setText("200");
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.ReadN(6).toHex(' '), Hex("020AD502C8FF").toHex(' '));
    // The same command again: nothing changed, the short form.
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.ReadN(3).toHex(' '), Hex("020AFF").toHex(' '));
    QCOMPARE(w.dlg->m_nLastSent[2], 200);
    // The test moves neither the slider nor the value edit.
    QCOMPARE(w.dlg->m_sliderCh[2]->value(), 125);
    QCOMPARE(w.dlg->GetDlgItemText(ChannelValueEditId(3)), QStringLiteral("125"));
  }

  void refusedTestSendsNothing_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("channel 17") << 1022 << "17" << QString::fromUtf8("“请填入一个在1和16之间的整数。”");
    QTest::newRow("channel 0") << 1022 << "0" << QString::fromUtf8("“请填入一个在1和16之间的整数。”");
    QTest::newRow("command 251") << 1023 << "251" << QString::fromUtf8("“请填入一个在0和250之间的整数。”");
    QTest::newRow("speed letters") << 1047 << "12a" << Str::T(Str::kEnterInteger);
    QTest::newRow("speed -0") << 1047 << "-0" << Str::T(Str::kEnterInteger);
  }
  void refusedTestSendsNothing() {
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, message);
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->Edit(id)->setText(text);
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.ui.Texts(), QStringList{message});
    QCOMPARE(w.pty.Read(100), QByteArray());
    for (int v : w.dlg->m_nLastSent) QCOMPARE(v, 125);
    QCOMPARE(w.dlg->focusWidget(), w.dlg->Edit(id));
    QCOMPARE(w.dlg->Edit(id)->selectedText(), text);
  }

  void transferInStopsAtTheFirstRefusedEntry() {
    CTestWindow w;
    QVERIFY(w.Start());
    CPelmoraDlg& d = *w.dlg;
    // Rows in order: ... value edits 1-8, time setting, channel, command, interval ...
    d.Edit(ChannelValueEditId(2))->setText("77");  // before the failing one: taken
    d.Edit(1022)->setText(" ");                    // refused: keeps its old value
    d.Edit(1047)->setText("300");                  // after it: keeps its old value
    QVERIFY(!d.UpdateData(true));
    QCOMPARE(d.m_nValueCh[1], 77);
    QCOMPARE(d.m_nChannel, 1);
    QCOMPARE(d.m_nSpeed, 201);
    // Out of range: the member holds the number, the ones after keep theirs.
    d.Edit(1022)->setText("17");
    QVERIFY(!d.UpdateData(true));
    QCOMPARE(d.m_nChannel, 17);
    QCOMPARE(d.m_nSpeed, 201);
    QCOMPARE(w.ui.Texts(), (QStringList{Str::T(Str::kEnterInteger),
                                        QString::fromUtf8("“请填入一个在1和16之间的整数。”")}));
    d.Edit(1022)->setText(" 12 ");
    QVERIFY(d.UpdateData(true));
    QCOMPARE(d.m_nChannel, 12);
    QCOMPARE(d.m_nSpeed, 300);
  }

  void transfersDoNotDispatchChangeNotifications() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->m_nTimeSet = 4;  // outside 5..5000, but put there by the program
    w.dlg->UpdateData(false);
    QVERIFY(w.ui.messages.isEmpty());
    w.dlg->Edit(1021)->setText("4");  // same text: no change
    QVERIFY(w.ui.messages.isEmpty());
    w.dlg->Edit(1021)->setText("3");  // the operator's typing
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kTimeSetRange)});
  }

  void aboutFromTheMenu() {
    CTestWindow w;
    QVERIFY(w.Start());
    QString title;
    w.ui.onModal = [&](QDialog& d) {
      title = d.windowTitle();
      return int(IDOK);
    };
    w.dlg->MenuAction(ID_APP_ABOUT)->trigger();
    QCOMPARE(title, Str::T(Str::kAboutTitle));
    title.clear();
    w.dlg->OnSysCommand(IDM_ABOUTBOX);
    QCOMPARE(title, Str::T(Str::kAboutTitle));
  }

  void menuItemWorksWhileItsButtonIsDisabled() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->GetDlgItem(1025)->setEnabled(false);
    w.dlg->MenuAction(1003)->trigger();  // live control from the menu
    QVERIFY(w.dlg->m_bSlidersEnabled);
    QCOMPARE(w.dlg->GetDlgItemText(1003), Str::T(Str::kLockSliders));
  }

  void escapeEndsAtOnceWithoutMessages() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->Edit(1022)->setText("17");
    QTest::keyClick(w.dlg.get(), Qt::Key_Escape);
    QVERIFY(w.dlg->HasEnded());
    QCOMPARE(w.dlg->EndResult(), int(IDCANCEL));
    QVERIFY(w.ui.messages.isEmpty());
    QVERIFY(IsSequenceOpen());  // Cancel leaves the sequence file to the process's end
  }

  void closeBoxClosesTheDatabaseWithoutChecks() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->Edit(1022)->setText("17");
    w.dlg->close();
    QVERIFY(w.dlg->HasEnded());
    QCOMPARE(w.dlg->EndResult(), int(IDCANCEL));
    QVERIFY(w.ui.messages.isEmpty());
    QVERIFY(!IsSequenceOpen());
  }

  void exitChecksTheValuesFirst() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->Edit(1022)->setText("17");
    w.dlg->OnCommand(1093, CPelmoraDlg::CmdSource::Button);
    QVERIFY(!w.dlg->HasEnded());
    QCOMPARE(w.ui.Texts(), QStringList{QString::fromUtf8("“请填入一个在1和16之间的整数。”")});
    QCOMPARE(w.dlg->focusWidget(), w.dlg->Edit(1022));
    QVERIFY(IsSequenceOpen());
    w.dlg->Edit(1022)->setText("16");
    w.dlg->MenuAction(1093)->trigger();
    QVERIFY(w.dlg->HasEnded());
    QCOMPARE(w.dlg->EndResult(), int(IDOK));
    QVERIFY(!IsSequenceOpen());
  }

  void pulledPortIsReportedOnceAndTheWindowGoesOn() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.pty.CloseSlave();
    w.pty.CloseMaster();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.ui.messages[0].text.startsWith(Str::T(Str::kPortLost)));
    // Later commands work and their bytes are dropped.
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    w.dlg->m_sliderCh[0]->setValue(10);
    t.restart();
    while (t.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.dlg->m_nLastSent[0], 10);
  }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
