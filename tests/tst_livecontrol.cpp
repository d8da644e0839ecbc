// Live slider control, reset and the time setting, with the bytes read off a
// real pseudo-terminal.
#include "link/DialogTimers.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "support/Window.h"

#include <QLineEdit>
#include <QSlider>
#include <QtTest>

namespace {
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
}  // namespace

class TestLiveControl : public QObject {
  Q_OBJECT
 private slots:
  void enablingAndLockingFlipTheCaptionAndSliders() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1003);
    QCOMPARE(w.dlg->GetDlgItemText(1003), Str::T(Str::kLockSliders));
    QVERIFY(w.dlg->m_sliderCh[15]->isEnabled());
    QCOMPARE(w.dlg->m_timers->Period(0), 5);
    w.dlg->OnCommand(1003);
    QCOMPARE(w.dlg->GetDlgItemText(1003), Str::T(Str::kEnableSliders));
    QVERIFY(!w.dlg->m_sliderCh[15]->isEnabled());
    QVERIFY(!w.dlg->m_timers->IsRunning(0));
  }

  void changedSlidersGoOnePerTickLowestFirst() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1003);
    Pump(30);
    QCOMPARE(w.pty.Read(20), QByteArray());  // every slider stands at its last-sent 125
    // Sliders 2, 5 and 9 move between two ticks.
    w.dlg->m_sliderCh[8]->setValue(9);
    w.dlg->m_sliderCh[1]->setValue(200);
    w.dlg->m_sliderCh[4]->setValue(5);
    const QByteArray got = w.pty.ReadN(12);
    QCOMPARE(got.toHex(' '), Hex("0101C8FF 010405FF 010809FF").toHex(' '));
    Pump(50);
    QCOMPARE(w.pty.Read(20), QByteArray());  // and nothing after
    // The value edits show the slider positions.
    QCOMPARE(w.dlg->GetDlgItemText(ChannelValueEditId(2)), QStringLiteral("200"));
    QCOMPARE(w.dlg->GetDlgItemText(ChannelValueEditId(9)), QStringLiteral("9"));
  }

  void channelThreeTo200OnTheNextTick() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1003);
    w.dlg->m_sliderCh[2]->setValue(200);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("0102C8FF").toHex(' '));
    QCOMPARE(w.dlg->m_writer->LastSent()[2], 200);
  }

  void sliderMovedAwayAndBackSendsNothing() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1003);
    w.dlg->m_sliderCh[3]->setValue(10);
    w.dlg->m_sliderCh[3]->setValue(125);
    Pump(40);
    QCOMPARE(w.pty.Read(20), QByteArray());
  }

  void resetWithDefaultCentresSendsNothing() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1035);
    QCOMPARE(w.pty.Read(100), QByteArray());
    for (QSlider* s : w.dlg->m_sliderCh) QCOMPARE(s->value(), 125);
  }

  void resetSendsTheLowestDifferingCentreOnce() {
    CTestWindow w;
    QVERIFY(w.Start());
    // Move channels 3 and 7 away with the single-channel test.
    for (const char* ch : {"3", "7"}) {
      w.dlg->Edit(1022)->setText(ch);
      w.dlg->Edit(1023)->setText("200");
      w.dlg->OnCommand(1025);
    }
    w.pty.ReadN(12);
    w.dlg->Edit(1047)->setText("abc");  // an unconfirmed entry: reset puts the stored value back
    w.dlg->OnCommand(1035);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("01027DFF").toHex(' '));
    QCOMPARE(w.pty.Read(50), QByteArray());
    QCOMPARE(w.dlg->GetDlgItemText(1047), QStringLiteral("201"));
    QVERIFY(w.ui.messages.isEmpty());
  }

  void resetReadsTheCentresAfresh() {
    CTestWindow w;
    QVERIFY(w.Start());
    // Another store changes channel 1's centre behind the window's back.
    CIniFile other;
    other.SetFileName(w.Path("config.ini"));
    other.GetInt(QStringLiteral("x"), QStringLiteral("y"), 0);  // load before writing
    other.WriteInt(Str::Name(Str::kChannelSection).arg(1), Str::Name(Str::kKeyCentre), 60);
    w.dlg->OnCommand(1035);
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 60);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("01003CFF").toHex(' '));
  }

  void timeSettingBounds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("value");
    QTest::newRow("5") << "5" << false << 5;
    QTest::newRow("5000") << "5000" << false << 5000;
    QTest::newRow("5001") << "5001" << true << 5;
    QTest::newRow("4") << "4" << true << 5;
    QTest::newRow("-1") << "-1" << true << 5;
  }
  void timeSettingBounds() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(int, value);
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->Edit(1021)->setText(text);
    QCOMPARE(w.ui.Texts(), refused ? QStringList{Str::T(Str::kTimeSetRange)} : QStringList{});
    QCOMPARE(w.dlg->m_nTimeSet, value);
    QCOMPARE(w.dlg->GetDlgItemText(1021), QString::number(value));
  }

  void newTimeSettingWaitsForTheNextEnabling() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1003);
    w.dlg->Edit(1021)->setText("50");
    Pump(20);
    QCOMPARE(w.dlg->m_timers->Period(0), 5);
    w.dlg->OnCommand(1003);
    w.dlg->OnCommand(1003);
    QCOMPARE(w.dlg->m_timers->Period(0), 50);
  }

  void refusedEntryWhileTicksRunIsToldOnce() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->OnCommand(1003);
    w.dlg->Edit(1047)->setText("12a");
    // The ticks' transfers meet the refused entry (on a busy machine the
    // first tick may take a while).
    QVERIFY(QTest::qWaitFor([&] { return !w.ui.messages.isEmpty(); }, 10000));
    // The robot keeps following the sliders meanwhile, channel 1 included
    // (its slider is taken after the refused entries): each move below is
    // sent by a tick of its own, after the refusal was told.
    w.dlg->m_sliderCh[0]->setValue(30);
    QCOMPARE(w.pty.ReadN(4, 10000).toHex(' '), Hex("01001EFF").toHex(' '));
    w.dlg->m_sliderCh[0]->setValue(31);
    QCOMPARE(w.pty.ReadN(4, 10000).toHex(' '), Hex("01001FFF").toHex(' '));
    // Told once, however many ticks ran.
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kEnterInteger)});
    QCOMPARE(w.dlg->GetDlgItemText(1047), QStringLiteral("12a"));  // left for the operator to mend
    // Once mended, the entry is taken; a new refusal is told again, once.
    w.dlg->Edit(1047)->setText("300");
    QVERIFY(QTest::qWaitFor([&] { return w.dlg->m_nSpeed == 300; }, 10000));
    w.dlg->Edit(1047)->setText("x");
    QVERIFY(QTest::qWaitFor([&] { return w.ui.messages.size() == 2; }, 10000));
    w.dlg->m_sliderCh[0]->setValue(32);
    QCOMPARE(w.pty.ReadN(4, 10000).toHex(' '), Hex("010020FF").toHex(' '));
    QCOMPARE(w.ui.messages.size(), 2);
  }
};

QTEST_MAIN(TestLiveControl)
#include "tst_livecontrol.moc"
