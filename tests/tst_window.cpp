// The main window's face, start-up, the single-channel test over a real
// pseudo-terminal, the transfers and every way the window ends.
#include "app/AboutDlg.h"
#include "app/DialogUnits.h"
#include "app/FitArea.h"
#include "app/NotifySlider.h"
#include "app/SliderTicks.h"
#include "link/BoardConnection.h"
#include "app/UiSeam.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "config/SetDlg.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/SequenceDb.h"
#include "support/CaptionFit.h"
#include "support/Window.h"

#include <QAccessible>
#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QtTest>
#include <climits>
#include <cstdio>

namespace {
QString GroupOf(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* g = qobject_cast<QGroupBox*>(p)) return g->title();
  return {};
}
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }

// Writes channel k's settings into the config.ini at `path`.
void WriteChannel(const QString& path, int k, const QString& name, int minLimit, int maxLimit, int centre) {
  CIniFile ini;
  ini.SetFileName(path);
  ChannelConfig c;
  c.name = name;
  c.minLimit = minLimit;
  c.maxLimit = maxLimit;
  c.centre = centre;
  QVERIFY(WriteChannelConfig(ini, ChannelSection(k), c));
}

// Run in a child process with the screen given by the environment: shows the
// main window and prints what a test needs to judge its fit (logical pixels).
int RunFitProbe() {
  CTestWindow w;
  if (!w.Start()) return 2;
  CPelmoraDlg& d = *w.dlg;
  // Every control that takes the focus, enabled as they are while in use.
  QList<QWidget*> focusable;
  for (QWidget* c : d.findChildren<QWidget*>())
    if (c->property("controlId").isValid() && (c->focusPolicy() & Qt::TabFocus)) {
      c->setEnabled(true);
      focusable << c;
    }
  d.show();
  if (!QTest::qWaitForWindowExposed(&d)) return 3;
  auto* area = d.findChild<CFitArea*>();
  if (!area) return 4;
  const QRect avail = d.screen()->availableGeometry();
  const QRect frame = d.frameGeometry();
  std::printf("dpr %g\n", d.devicePixelRatioF());
  std::printf("avail %d %d %d %d\n", avail.x(), avail.y(), avail.width(), avail.height());
  std::printf("frame %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
  std::printf("window %d %d\n", d.width(), d.height());
  std::printf("client %d %d\n", area->widget()->width(), area->widget()->height());
  std::printf("bars %d %d\n", int(area->horizontalScrollBar()->isVisible()),
              int(area->verticalScrollBar()->isVisible()));
  // The operator's Tab goes round every control; each one it reaches must
  // stand wholly in view.
  QStringList unreachable;
  QSet<QWidget*> reached;
  focusable.first()->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 2 * focusable.size() && QApplication::focusWidget(); ++i) {
    QWidget* f = QApplication::focusWidget();
    const QRect r(f->mapTo(area->viewport(), QPoint(0, 0)), f->size());
    if (!area->viewport()->rect().contains(r)) unreachable << Describe(f, QStringLiteral("out of view"));
    reached.insert(f);
    QTest::keyClick(f, Qt::Key_Tab);
  }
  for (QWidget* c : focusable)
    if (!reached.contains(c)) unreachable << Describe(c, QStringLiteral("never reached"));
  std::printf("unreachable %s\n", unreachable.join(u',').toUtf8().constData());
  std::printf("cut %s\n", CaptionsCutShort(&d).join(u',').toUtf8().constData());
  std::fflush(stdout);
  return 0;
}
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
    // The dialog font here is WenQuanYi Zen Hei at 9 pt: a 12-px em and Latin
    // letters 6.4 px wide on average, so base units 6 x 12. The 20 x 174-unit
    // slider at (116, 67) and the 518 x 454-unit client follow from those.
    QCOMPARE(QFontInfo(w.dlg->font()).family(), QStringLiteral("WenQuanYi Zen Hei"));
    QWidget* client = w.dlg->findChild<CFitArea*>()->widget();
    QCOMPARE(QRect(w.dlg->m_sliderCh[0]->mapTo(client, QPoint(0, 0)), w.dlg->m_sliderCh[0]->size()),
             QRect(174, 101, 30, 261));
    QCOMPARE(w.dlg->findChild<CFitArea*>()->widget()->size(), QSize(777, 681));
  }

  void baseUnitsOfKnownFonts_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    // The em, not the 16-px line, is the height: Zen Hei's line gap would
    // stretch every template by a third.
    QTest::newRow("Zen Hei 9 pt") << "WenQuanYi Zen Hei" << 9 << 6 << 12;
    QTest::newRow("Zen Hei 12 pt") << "WenQuanYi Zen Hei" << 12 << 8 << 16;
    QTest::newRow("DejaVu Sans 9 pt") << "DejaVu Sans" << 9 << 7 << 12;
  }
  void baseUnitsOfKnownFonts() {
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, cx);
    QFETCH(int, cy);
    QFont f(family);
    f.setPointSize(points);
    QCOMPARE(QFontInfo(f).family(), family);
    const DialogBaseUnits b = BaseUnitsFor(f);
    QCOMPARE(b.cx, cx);
    QCOMPARE(b.cy, cy);
  }

  // The window on a laptop's screen and smaller ones, at 100 % and 200 %, each
  // in a child process given that screen (logical pixels throughout).
  void windowFitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");  // device pixels
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1366x768") << QSize(1366, 768) << 1 << false;
    QTest::newRow("1366x768 less a 48-px panel") << QSize(1366, 720) << 1 << false;
    QTest::newRow("2732x1536 at 200%") << QSize(2732, 1536) << 2 << false;
    QTest::newRow("1366x768 at 200%") << QSize(1366, 768) << 2 << true;
    QTest::newRow("1024x600") << QSize(1024, 600) << 1 << true;
  }
  void windowFitsTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    QFETCH(bool, scrolls);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, "
                           "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                .arg(screen.width())
                .arg(screen.height())
                .toUtf8());
    f.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_FIT_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    QMap<QString, QStringList> out;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
      QStringList words = QString::fromUtf8(line).split(u' ');
      const QString key = words.takeFirst();
      if (!key.isEmpty()) out[key] = words;
    }
    auto number = [&](const char* key, int i) { return out.value(QString::fromLatin1(key)).value(i).toInt(); };
    QCOMPARE(out.value("dpr").value(0).toDouble(), double(scale));
    const QRect avail(number("avail", 0), number("avail", 1), number("avail", 2), number("avail", 3));
    const QRect frame(number("frame", 0), number("frame", 1), number("frame", 2), number("frame", 3));
    QCOMPARE(avail.size(), screen / scale);
    QVERIFY2(avail.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                  .arg(frame.width()).arg(frame.height())));
    QCOMPARE(QSize(number("client", 0), number("client", 1)), QSize(777, 681));
    const bool barsShown = number("bars", 0) || number("bars", 1);
    QCOMPARE(barsShown, scrolls);
    if (!scrolls) {
      // The client whole under the menu bar, within a laptop's 720 px.
      QCOMPARE(number("window", 0), 777);
      QVERIFY(number("window", 1) > 681);
      QVERIFY(number("window", 1) <= 720);
    }
    QCOMPARE(out.value("unreachable").join(u' '), QString());
    QCOMPARE(out.value("cut").join(u' '), QString());
  }

  void captionsAreWhole() {
    CTestWindow w;
    QVERIFY(w.Start());
    // Values shown later too: the differences for a long interval, a long time.
    w.dlg->Edit(1042)->setText("5000");
    w.dlg->m_strMediaTime = QStringLiteral("3600000 ms");
    w.dlg->UpdateData(false);
    QCOMPARE(CaptionsCutShort(w.dlg.get()).join(u','), QString());
    CSetDlg set;
    QCOMPARE(CaptionsCutShort(&set).join(u','), QString());
    CAboutDlg about;
    QCOMPARE(CaptionsCutShort(&about).join(u','), QString());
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
             QString::fromUtf8("文件|新建...|载入...|打开上次的序列|另存...|导入...|导出...|生成文件|-|退出|"
                               "操作|启用/锁定滑竿|复位|添加|修改|删除|-|设置...|"
                               "-|插入|复制行|粘贴行|上移|下移|-|撤销|重做|-|镜像姿势|镜像行|粘贴镜像|镜像与联动表...|-|安全设置…|归位|急停|"
                               "动作播放|自动播放/停止|从头播放|上一个|下一个|-|录制|从声音生成…|只播放一遍|"
                               "媒体播放|打开...|播放|停止|-|时间线...|预览...|演出|打开演出…|重新载入|同步…|串口：") +
                 PortShortName(w.pty.SlavePath()) +  // the menu's caption names the device connected
                 QString::fromUtf8("|其他端口…|断开|语言 / Language|中文|English|关于|关于"));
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
    for (int v : d.m_writer->LastSent()) QCOMPARE(v, 125);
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
    QCOMPARE(w.dlg->m_writer->LastSent()[0], 0);
    // Channel 3 to 200: rate 373, rising class 13.
    w.dlg->Edit(1022)->setText("3");
    w.dlg->Edit(1023)->setText("200");
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.ReadN(6).toHex(' '), Hex("020AD502C8FF").toHex(' '));
    // The same command again: nothing changed, the short form.
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.ReadN(3).toHex(' '), Hex("020AFF").toHex(' '));
    QCOMPARE(w.dlg->m_writer->LastSent()[2], 200);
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
    for (int v : w.dlg->m_writer->LastSent()) QCOMPARE(v, 125);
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

  void valueLabelsAreNamedByTheirValue() {
    CTestWindow w;
    QVERIFY(w.Start());
    CPelmoraDlg& d = *w.dlg;
    d.Edit(1042)->setText("1000");  // the operator's interval: the differences follow
    d.m_strMediaTime = QStringLiteral("1234 ms");
    d.m_strMediaName = w.Path("song.mp3");
    d.UpdateData(false);
    QSet<QString> differences;
    for (int i = 0; i < 13; ++i) {
      auto* l = qobject_cast<QLabel*>(d.GetDlgItem(kAngleDiffIds[i]));
      QVERIFY(!l->text().isEmpty());
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
      QCOMPARE(a->text(QAccessible::Name), l->text());
      QCOMPARE(a->text(QAccessible::Description), QString::fromUtf8("推荐角度差值，第%1档速度").arg(i + 1));
      differences.insert(a->text(QAccessible::Name));
    }
    QCOMPARE(differences.size(), 13);  // a listener hears 13 different values
    QAccessibleInterface* time = QAccessible::queryAccessibleInterface(d.GetDlgItem(1115));
    QCOMPARE(time->text(QAccessible::Name), QStringLiteral("1234 ms"));
    QCOMPARE(time->text(QAccessible::Description), QString::fromUtf8("媒体时间"));
    QAccessibleInterface* file = QAccessible::queryAccessibleInterface(d.GetDlgItem(1118));
    QCOMPARE(file->text(QAccessible::Name), w.Path("song.mp3"));
    QCOMPARE(file->text(QAccessible::Description), QString::fromUtf8("媒体文件"));
    // Channel labels and the other controls keep their names.
    QCOMPARE(QAccessible::queryAccessibleInterface(d.GetDlgItem(ChannelLabelId(3)))->text(QAccessible::Name),
             QString::fromUtf8("通道3"));
    QCOMPARE(QAccessible::queryAccessibleInterface(d.GetDlgItem(ChannelValueEditId(3)))->text(QAccessible::Name),
             QString::fromUtf8("通道3"));
    QCOMPARE(QAccessible::queryAccessibleInterface(d.GetDlgItem(1042))->text(QAccessible::Name),
             QString::fromUtf8("间隔时间 (ms)"));
  }

  void channelNamesArePlainText_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("bold") << "<b>L</b>";
    QTest::newRow("line break") << "a<br>b";
    QTest::newRow("entity") << "&lt;x&gt; &amp;";
  }
  void channelNamesArePlainText() {
    QFETCH(QString, name);
    CTestWindow w;
    WriteDefaultConfig(w.Path("config.ini"));
    WriteChannel(w.Path("config.ini"), 1, name, 0, 250, 125);
    QVERIFY(w.Start());
    auto* l = qobject_cast<QLabel*>(w.dlg->GetDlgItem(ChannelLabelId(1)));
    QCOMPARE(l->text(), name);
    QCOMPARE(l->textFormat(), Qt::PlainText);
    // What a listener hears is what is shown: rich text would be heard as
    // its rendering ("L", "a\nb").
    QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), name);
    // Every label of the window shows its text as written.
    for (QLabel* any : w.dlg->findChildren<QLabel*>()) QCOMPARE(any->textFormat(), Qt::PlainText);
  }

  void messageBoxShowsTextAsWritten() {
    // A message naming a file shows the name as written.
    const QString text = QString::fromUtf8("打不开 /tmp/<b>L</b>.mp3");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      for (QLabel* l : box->findChildren<QLabel*>())
        if (l->text() == text) {
          format = l->textFormat();
          shown = QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name);
        }
      box->close();
    });
    CQtUiSeam seam;
    seam.MessageBox(nullptr, text, MsgButtons::Ok, MsgIcon::Stop);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
  }

  void tickIntervalFollowsRangeAndLength_data() {
    QTest::addColumn<int>("minLimit");
    QTest::addColumn<int>("maxLimit");
    QTest::newRow("0..250") << 0 << 250;
    QTest::newRow("0..10") << 0 << 10;
    QTest::newRow("0..10^8") << 0 << 100000000;
    QTest::newRow("INT_MIN..INT_MAX") << int(INT_MIN) << int(INT_MAX);
    QTest::newRow("INT_MIN..0") << int(INT_MIN) << 0;
    QTest::newRow("5..5") << 5 << 5;
  }
  void tickIntervalFollowsRangeAndLength() {
    QFETCH(int, minLimit);
    QFETCH(int, maxLimit);
    CTestWindow w;
    QVERIFY(w.Start());
    // At run time, through the settings: the new limits become the range.
    WriteChannel(w.Path("config.ini"), 1, QStringLiteral("L"), minLimit, maxLimit, minLimit);
    w.ui.onModal = [](QDialog&) { return int(IDCANCEL); };
    w.ui.boxAnswers = {int(IDOK)};
    w.dlg->OnCommand(1089, CPelmoraDlg::CmdSource::Button);
    auto* s = qobject_cast<CNotifySlider*>(w.dlg->m_sliderCh[0]);
    QCOMPARE(s->minimum(), minLimit);
    QCOMPARE(s->maximum(), maxLimit);
    const double span = double(maxLimit) - double(minLimit);
    const int n = s->tickInterval();
    const int pixels = s->TrackPixels();
    QVERIFY(pixels > 200);
    QVERIFY(n >= 1);
    if (span > 0) {
      // Neighbouring ticks stand at least kMinTickGapPx apart ...
      QVERIFY2(double(n) * pixels / span >= kMinTickGapPx, qPrintable(QString::number(n)));
      // ... and no further than the next step down of 1, 2, 5, 10, ... allows.
      const int smaller = n % 5 == 0 && QString::number(n).startsWith(u'5') ? n / 5 * 2 : n / 2;
      if (n > 1) QVERIFY2(double(smaller) * pixels / span < kMinTickGapPx, qPrintable(QString::number(n)));
      // A paint draws few ticks whatever the limits.
      QVERIFY(span / n <= pixels / kMinTickGapPx + 1);
    }
    // A shorter slider spaces them out again.
    w.dlg->show();
    s->resize(s->width(), s->height() / 2);
    QVERIFY(s->tickInterval() >= n);
    if (span > 0) QVERIFY(double(s->tickInterval()) * s->TrackPixels() / span >= kMinTickGapPx);
    // The horizontal sliders keep drawing no ticks.
    QCOMPARE(w.dlg->m_sliderInterval->tickPosition(), QSlider::NoTicks);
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
    QCOMPARE(w.dlg->m_writer->LastSent()[0], 10);
  }
};

// Like QTEST_MAIN, except that with PELMORA_FIT_PROBE set the program is the
// child of windowFitsTheScreen and only reports the window on its screen.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (qEnvironmentVariableIsSet("PELMORA_FIT_PROBE")) return RunFitProbe();
  app.setAttribute(Qt::AA_Use96Dpi, true);
  TestWindow test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_window.moc"
