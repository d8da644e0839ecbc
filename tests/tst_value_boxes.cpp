// The value box under each slider: a typed position moves the slider (held
// within the channel's limits) and, with live control on, the board; the
// sliders' direction from config.ini "[界面]" "滑竿向上增大".
#include "app/ValueBoxes.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/Strings.h"
#include "res/StringsEditor.h"
#include "res/StringsLang.h"
#include "res/Templates.h"
#include "support/BoardTap.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QLineEdit>
#include <QSlider>
#include <QtTest>

namespace {
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
// config.ini with the defaults, channel 3's upper limit at 180 and, when
// given, "[界面]" "滑竿向上增大".
void WriteConfig(const QString& path, const QByteArray& sliderUp = {}) {
  QVERIFY(WriteDefaultConfig(path));
  CIniFile ini;
  ini.SetFileName(path);
  ini.GetInt(QStringLiteral("x"), QStringLiteral("y"), 0);  // load before writing
  ini.WriteInt(Str::Name(Str::kChannelSection).arg(3), Str::Name(Str::kKeyMaxLimit), 180);
  if (!sliderUp.isEmpty())  // [界面] 滑竿向上增大=…, GBK
    WriteRaw(path, ReadRaw(path) + QByteArray::fromHex("5bbde7c3e65d0d0a") + QByteArray::fromHex("bbacb8cdcff2c9cfd4f6b4f3") +
                       "=" + sliderUp + "\r\n");
}
QLineEdit* Box(CTestWindow& w, int k) { return w.dlg->Edit(ChannelValueEditId(k)); }
}  // namespace

class TestValueBoxes : public QObject {
  Q_OBJECT
 private slots:
  void typedPositionHeldWithinLimits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // -1: not a position
    QTest::newRow("inside") << "77" << 77;
    QTest::newRow("spaces") << " 90 " << 90;
    QTest::newRow("above") << "240" << 180;
    QTest::newRow("below") << "-3" << 20;
    QTest::newRow("text") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
  }
  void typedPositionHeldWithinLimits() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<int> got = TypedPosition(text, 20, 180);
    QCOMPARE(got.value_or(-1), expected);
  }

  // Typed with the keyboard while live control is on: the ticks leave the
  // half-typed text alone and say nothing; Enter moves the slider and the
  // board; a value past the limit stops at it; leaving the box by Tab commits.
  void typedValueReachesTheBoard() {
    CBoardTap tap;
    CTestWindow w;
    w.options.portDevice = tap.pty.SlavePath();
    WriteConfig(w.Path(QStringLiteral("config.ini")));
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->OnCommand(1003);  // live control on
    Pump(40);
    const int before = tap.Messages();

    QLineEdit* box = Box(w, 2);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2"));
    Pump(40);  // several ticks
    QCOMPARE(box->text(), QStringLiteral("2"));
    QTest::keyClicks(box, QStringLiteral("00"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w.dlg->m_sliderCh[1]->value(), 200);
    QVERIFY(tap.WaitForMessages(before + 1, 2000));
    QCOMPARE(tap.Bytes().right(4).toHex(' '), QByteArray("01 01 c8 ff"));

    QLineEdit* three = Box(w, 3);
    three->setFocus();
    three->selectAll();
    QTest::keyClicks(three, QStringLiteral("240"));
    QTest::keyClick(three, Qt::Key_Tab);  // leaving the box
    QCOMPARE(w.dlg->m_sliderCh[2]->value(), 180);
    QCOMPARE(three->text(), QStringLiteral("180"));
    QVERIFY(tap.WaitForMessages(before + 2, 2000));
    QCOMPARE(tap.Bytes().right(4).toHex(' '), QByteArray("01 02 b4 ff"));
    Pump(40);
    QCOMPARE(tap.Messages(), before + 2);
    QVERIFY(w.ui.messages.isEmpty());
  }

  // A click into a box and a typed number: the number replaces the one shown
  // (not 125 with 60 after it), the slider and the board follow.
  void clickedBoxTakesTheTypedNumber() {
    CBoardTap tap;
    CTestWindow w;
    w.options.portDevice = tap.pty.SlavePath();
    WriteConfig(w.Path(QStringLiteral("config.ini")));
    QVERIFY(w.Start());
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    w.dlg->OnCommand(1003);  // live control on
    Pump(40);
    const int before = tap.Messages();
    QLineEdit* box = Box(w, 4);
    QCOMPARE(box->text(), QStringLiteral("125"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    Pump(20);
    QTest::keyClicks(box, QStringLiteral("60"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w.dlg->m_sliderCh[3]->value(), 60);
    QVERIFY(tap.WaitForMessages(before + 1, 2000));
    QCOMPARE(tap.Bytes().right(4).toHex(' '), QByteArray("01 03 3c ff"));
  }

  // With live control off the slider moves and nothing is sent; a text that
  // is no number gives the slider's value back.
  void typedValueWithLiveControlOff() {
    CBoardTap tap;
    CTestWindow w;
    w.options.portDevice = tap.pty.SlavePath();
    WriteConfig(w.Path(QStringLiteral("config.ini")));
    QVERIFY(w.Start());
    w.dlg->show();
    Pump(30);
    const int before = tap.Messages();
    QLineEdit* box = Box(w, 9);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("40"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w.dlg->m_sliderCh[8]->value(), 40);
    QCOMPARE(w.dlg->m_nPosCh[8], 40);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("x1"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), QStringLiteral("40"));
    QCOMPARE(w.dlg->m_sliderCh[8]->value(), 40);
    Pump(40);
    QCOMPARE(tap.Messages(), before);
    QVERIFY(w.ui.messages.isEmpty());
  }

  // Up on a focused slider: smaller by default (the lower limit at the top),
  // larger with "滑竿向上增大=1".
  void sliderDirection_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<int>("afterUp");
    QTest::newRow("absent") << QByteArray() << 124;
    QTest::newRow("0") << QByteArray("0") << 124;
    QTest::newRow("1") << QByteArray("1") << 126;
  }
  void sliderDirection() {
    QFETCH(QByteArray, setting);
    QFETCH(int, afterUp);
    CTestWindow w;
    WriteConfig(w.Path(QStringLiteral("config.ini")), setting);
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->OnCommand(1003);
    QSlider* s = w.dlg->m_sliderCh[0];
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Up);
    QCOMPARE(s->value(), afterUp);
    Pump(30);
    QCOMPARE(Box(w, 1)->text(), QString::number(afterUp));  // the value box follows
  }
};

QTEST_MAIN(TestValueBoxes)
#include "tst_value_boxes.moc"
