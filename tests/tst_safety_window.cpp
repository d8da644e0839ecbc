// Safe start and safe stop in the window: the start-up message naming the
// values ignored, 归位 on a real pseudo-terminal, the safety dialog's
// refusals and writes in a real config.ini, its keyboard and accessible
// names, and F12 from a modal dialog.
#include "app/Gbk.h"
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/Templates.h"
#include "safety/SafetyDlg.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/LineWatch.h"
#include "support/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {
const QByteArray kHome("[\xB9\xE9\xCE\xBB]");                // [归位]
const QByteArray kSafety("[\xB0\xB2\xC8\xAB]");              // [安全]
const QByteArray kLeadIn("\xBB\xBA\xC8\xEB\xBA\xC1\xC3\xEB");  // 缓入毫秒
const QByteArray kLimit("[\xCF\xDE\xCB\xD9]");               // [限速]
QByteArray Ch(int k) { return QByteArray("\xCD\xA8\xB5\xC0") + QByteArray::number(k); }  // 通道k

// The default config.ini followed by `sections`.
struct CWindow : CTestWindow {
  explicit CWindow(const QByteArray& sections) {
    const QString path = Path(QStringLiteral("config.ini"));
    if (!WriteDefaultConfig(path)) qFatal("cannot write config.ini");
    WriteRaw(path, ReadRaw(path) + sections);
    config = ReadRaw(path);
  }
  QByteArray config;
};

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Rows of the window's sequence: a step time and channel 1's position each, the rest at 125.
void AddRows(CPelmoraDlg& dlg, const QList<std::pair<int, int>>& rows) {
  for (const auto& [stepTime, ch1] : rows) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, stepTime);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, k == 0 ? ch1 : 125);
    g_recordset.Update();
  }
  dlg.m_listRecords->DeleteAllItems();
  dlg.FillRecordList();
}

// The messages the board got, each with when its last byte arrived.
QList<std::pair<QByteArray, qint64>> Messages(const CLineWatch& watch) {
  QList<std::pair<QByteArray, qint64>> out;
  QByteArray m;
  for (const CLineWatch::Byte& b : watch.Bytes()) {
    m.append(char(b.value));
    if (b.value == 0xFF) {
      out.append({m, b.arrivedNs});
      m.clear();
    }
  }
  return out;
}
}  // namespace

class TestSafetyWindow : public QObject {
  Q_OBJECT
 private slots:
  void startupMessage_data() {
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("none of the sections") << QByteArray() << QStringList();
    QTest::newRow("usable") << kHome + "\r\n" + Ch(1) + "=30\r\n" + kLimit + "\r\n" + Ch(2) + "=50\r\n"
                            << QStringList();
    QTest::newRow("two ignored, one message")
        << kSafety + "\r\n" + kLeadIn + "=9999\r\n" + kLimit + "\r\n" + Ch(2) + "=0\r\n"
        << QStringList{QString::fromUtf8("config.ini 中下列安全设置超出范围，已忽略：\n"
                                         "[安全] 缓入毫秒=9999（应为0到5000之间的整数）\n"
                                         "[限速] 通道2=0（应为1到400之间的整数）")};
  }
  void startupMessage() {
    QFETCH(QByteArray, sections);
    QFETCH(QStringList, messages);
    CWindow w(sections);
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), messages);
    QCOMPARE(ReadRaw(w.Path(QStringLiteral("config.ini"))), w.config);  // the file as it was
  }

  // From the start-up table (all 125): channel 1 home at 30 (95 down),
  // channel 16 at 250 (125 up), the rest at their 中位 125.
  void home_data() {
    QTest::addColumn<QByteArray>("leadIn");
    QTest::addColumn<QByteArray>("bytes");
    // 2000 ms: duration 100; 47 per second falling, class 6 (219); 62 rising, class 7 (207).
    QTest::newRow("no lead-in: 2000 ms") << QByteArray() << QByteArray::fromHex("0264db001ecf0ffaff");
    // 800 ms: duration 40; 118 falling, class 8 (221); 156 rising, class 9 (209).
    QTest::newRow("lead-in 800") << kSafety + "\r\n" + kLeadIn + "=800\r\n"
                                 << QByteArray::fromHex("0228dd001ed10ffaff");
  }
  void home() {
    QFETCH(QByteArray, leadIn);
    QFETCH(QByteArray, bytes);
    CWindow w(kHome + "\r\n" + Ch(1) + "=30\r\n" + Ch(16) + "=250\r\n" + leadIn);
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
    QTest::keyClick(w.dlg.get(), Qt::Key_H, Qt::ControlModifier);  // 归位
    QCOMPARE(w.pty.ReadN(bytes.size()).toHex(' '), bytes.toHex(' '));
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 30);
    QCOMPARE(w.dlg->m_sliderCh[15]->value(), 250);
    // Live control then keeps the pose: nothing more goes out.
    w.dlg->OnCommand(1003);
    Pump(60);
    QCOMPARE(w.pty.Read(20), QByteArray());
  }

  // Each refusal names the field and its range, and nothing is written.
  void refusals_data() {
    QTest::addColumn<QString>("field");  // "lead", "home7" or "limit3"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("lead-in 5001") << "lead" << "5001" << QString::fromUtf8("缓入时间应为0到5000之间的整数（毫秒）。");
    QTest::newRow("lead-in -1") << "lead" << "-1" << QString::fromUtf8("缓入时间应为0到5000之间的整数（毫秒）。");
    QTest::newRow("home below the limits") << "home7" << "39"
                                           << QString::fromUtf8("通道7的归位位置应为40到200之间的整数。");
    QTest::newRow("home not a number") << "home7" << "1x"
                                       << QString::fromUtf8("通道7的归位位置应为40到200之间的整数。");
    QTest::newRow("limit 0") << "limit3" << "0" << QString::fromUtf8("通道3的限速应为1到400之间的整数（步/秒）。");
    QTest::newRow("limit 401") << "limit3" << "401"
                               << QString::fromUtf8("通道3的限速应为1到400之间的整数（步/秒）。");
  }
  void refusals() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QVERIFY(WriteDefaultConfig(path));
    CIniFile ini;
    ini.SetFileName(path);
    ChannelConfig seven = DefaultChannelConfig(7);
    seven.minLimit = 40;
    seven.maxLimit = 200;
    QVERIFY(WriteChannelConfig(ini, ChannelSection(7), seven));
    const QByteArray before = ReadRaw(path);
    CScriptedUi ui;
    CSafetyDlg d(path, Pose{});
    QLineEdit* e = field == QLatin1String("lead") ? d.LeadInField()
                   : field == QLatin1String("home7") ? d.HomeField(7)
                                                     : d.LimitField(3);
    d.HomeField(1)->setText(QStringLiteral("20"));  // a good change does not go in alone
    e->setText(text);
    QVERIFY(!d.Save());
    QCOMPARE(ui.Texts(), QStringList{message});
    QCOMPARE(ReadRaw(path), before);
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }

  // Typed from the keyboard, saved with Enter: the keys that change, in one
  // write, every other byte as it was; then the window's 归位 uses them.
  void keyboardAndSave() {
    CWindow w(kLimit + "\r\n" + Ch(5) + "=100\r\n");
    QVERIFY(w.Start());
    w.dlg->m_nPosCh[1] = 60;  // the sliders' pose "取当前姿势" takes
    QStringList names;
    w.ui.onModal = [&](QDialog& dialog) {
      auto& d = static_cast<CSafetyDlg&>(dialog);
      d.show();
      d.activateWindow();
      if (!QTest::qWaitForWindowActive(&d)) return int(QDialog::Rejected);
      for (QLineEdit* e : d.findChildren<QLineEdit*>()) names << e->accessibleName();
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1500"));  // the lead-in has the focus
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);             // channel 1's home
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
      for (int i = 0; i < 16; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // channel 1's limit
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
      for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // channel 5's limit
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);  // no limit any more
      d.TakeCurrentPose();
      d.HomeField(1)->setText(QStringLiteral("40"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      return d.result();
    };
    w.dlg->MenuAction(ID_SAFETY_SETTINGS)->trigger();
    QCOMPARE(w.ui.Texts(), QStringList());
    QCOMPARE(names.size(), 33);
    QVERIFY(names.contains(QString::fromUtf8("缓入时间")));
    QVERIFY(names.contains(QString::fromUtf8("通道16 归位位置")));
    QVERIFY(names.contains(QString::fromUtf8("通道16 限速")));
    QVERIFY(!names.contains(QString()));
    // The home keys of the pose taken (channel 2 at 60, the rest at 125 as their 中位 is) and channel 1.
    QByteArray home = kHome + "\r\n" + Ch(1) + "=40\r\n";
    for (int k = 2; k <= 16; ++k) home += Ch(k) + (k == 2 ? "=60\r\n" : "=125\r\n");
    QCOMPARE(ReadRaw(w.Path(QStringLiteral("config.ini"))),
             w.config.left(w.config.indexOf(kLimit)) + kLimit + "\r\n" + Ch(5) + "=\r\n" + Ch(1) + "=8\r\n" + kSafety +
                 "\r\n" + kLeadIn + "=1500\r\n" + home);
    w.dlg->MenuAction(ID_HOME)->trigger();
    // 1500 ms: duration 75; channel 1 85 down, 56 per second, would be falling class 7 (220), but the
    // limit of 8 a second just saved holds it to the slowest class (214); channel 2 65 down, 43 per
    // second: falling class 6 (219).
    QCOMPARE(w.pty.ReadN(9).toHex(' '), QByteArray::fromHex("024bd60028db013cff").toHex(' '));
  }

  // 急停 in the middle of a 5-second move: one message holds every channel
  // where the board has got to, and nothing follows it.
  void emergencyStopHoldsTheBoardWhereItIs() {
    CWindow w{QByteArray()};
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
    // Channel 1 to 0 at once, then to 250 over 5000 ms, then back.
    AddRows(*w.dlg, {{20, 0}, {5000, 250}, {5000, 0}});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    CLineWatch watch(w.pty.MasterFd());
    w.dlg->OnCommand(1041);  // 自动播放
    QVERIFY(watch.WaitForEnds(2));
    const qint64 moveAt = watch.EndsNs()[1];
    while (CLineWatch::NowNs() < moveAt + 2000 * qint64(1000000)) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCOMPARE(int(watch.EndsNs().size()), 2);
    QTest::keyClick(w.dlg.get(), Qt::Key_F12);
    QVERIFY(watch.WaitForEnds(3));
    const auto messages = Messages(watch);
    const QByteArray hold = messages.last().first;
    // 2, 0, then index and position of channel 1..16, 255.
    QCOMPARE(hold.size(), 35);
    QCOMPARE(quint8(hold[0]), 2);
    QCOMPARE(quint8(hold[1]), 0);
    QCOMPARE(quint8(hold[34]), 0xFF);
    for (int i = 0; i < 16; ++i) QCOMPARE(quint8(hold[2 + 2 * i]), i);
    for (int i = 1; i < 16; ++i) QCOMPARE(quint8(hold[3 + 2 * i]), 125);
    // 250 in 5000 ms is 50 a second, the class the board moves at 51 a second,
    // from 0 when the move's last byte arrived.
    const double ms = double(messages.last().second - moveAt) / 1e6;
    const double place = std::min(250.0, 51.0 * ms / 1000.0);
    QVERIFY2(std::abs(quint8(hold[3]) - place) <= 3,
             qPrintable(QStringLiteral("held at %1, the board at %2 (%3 ms)").arg(quint8(hold[3])).arg(place).arg(ms)));
    QVERIFY(!w.dlg->m_playback->IsPlaying());
    QVERIFY(w.dlg->m_playback->EmergencyStopped());
    QVERIFY(w.ui.Texts().contains(QString::fromUtf8("急停：已停止播放、录制和实时控制，各通道停在当前位置。")));
    const int before = int(watch.Bytes().size());
    Pump(2000);
    QCOMPARE(int(watch.Bytes().size()), before);
  }

  // Live control: the hold carries what it sent, and a slider moved after it sends nothing.
  void emergencyStopEndsLiveControl() {
    CWindow w{QByteArray()};
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
    w.pty.Drain();
    w.dlg->OnCommand(1003);
    QVERIFY(w.dlg->m_bSlidersEnabled);
    w.dlg->m_sliderCh[1]->setValue(60);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), QByteArray::fromHex("01013cff").toHex(' '));
    QTest::keyClick(w.dlg.get(), Qt::Key_F12);
    QByteArray hold = QByteArray::fromHex("0200");
    for (int i = 0; i < 16; ++i) hold += char(i), hold += char(i == 1 ? 60 : 125);
    hold += char(0xFF);
    QCOMPARE(w.pty.ReadN(35).toHex(' '), hold.toHex(' '));
    QVERIFY(!w.dlg->m_bSlidersEnabled);
    w.dlg->m_sliderCh[2]->setValue(90);
    Pump(2000);
    QCOMPARE(w.pty.Read(20), QByteArray());
  }

  // F12 reaches 急停 while a modal dialog is open, as from the window: live control stops.
  void emergencyStopFromAModalDialog() {
    CWindow w{QByteArray()};
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->OnCommand(1003);
    QVERIFY(w.dlg->m_bSlidersEnabled);
    QAction* estop = w.dlg->MenuAction(ID_EMERGENCY_STOP);
    QCOMPARE(estop->shortcut(), QKeySequence(Qt::Key_F12));
    QDialog modal(w.dlg.get());
    auto* field = new QLineEdit(&modal);
    modal.setModal(true);
    modal.show();
    modal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&modal));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F12);
    QVERIFY(!w.dlg->m_bSlidersEnabled);
  }
};

QTEST_MAIN(TestSafetyWindow)
#include "tst_safety_window.moc"
