// The gamepad: an axis's value to a channel's position (range, invert, dead
// zone), the mappings kept in config.ini in a section of their own, a virtual
// game controller read through SDL (no device and no udev needed), the
// notice given once without one, and the mapping dialog.
#include "record/GamepadDlg.h"
#include "record/GamepadInput.h"
#include "support/Requirement.h"

#include <QCheckBox>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <SDL.h>

class TestGamepad : public QObject {
  Q_OBJECT
 private slots:
  void axisPosition_data();
  void axisPosition();
  void keptInASectionOfItsOwn();
  void virtualController();
  void dialogWritesWhatItShows();
};

void TestGamepad::axisPosition_data() {
  QTest::addColumn<int>("axis");
  QTest::addColumn<int>("low");
  QTest::addColumn<int>("high");
  QTest::addColumn<bool>("invert");
  QTest::addColumn<int>("deadZone");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("position");
  QTest::newRow("stick centred") << 0 << 0 << 250 << false << 4000 << 0 << 125;
  QTest::newRow("stick inside the dead zone") << 0 << 0 << 250 << false << 4000 << -3999 << 125;
  QTest::newRow("stick full left") << 0 << 0 << 250 << false << 4000 << -32768 << 0;
  QTest::newRow("stick full right") << 1 << 0 << 250 << false << 4000 << 32767 << 250;
  // Halfway out of the dead zone to the end: a quarter of the range from the middle.
  QTest::newRow("stick halfway beyond the dead zone") << 2 << 50 << 150 << false << 4767 << 18767 << 125;
  QTest::newRow("stick inverted") << 3 << 20 << 220 << true << 0 << 32767 << 20;
  QTest::newRow("range reversed") << 0 << 200 << 100 << false << 0 << -32768 << 200;
  QTest::newRow("trigger released") << 4 << 30 << 90 << false << 1000 << 0 << 30;
  QTest::newRow("trigger inside the dead zone") << 5 << 30 << 90 << false << 1000 << 1000 << 30;
  QTest::newRow("trigger full") << 5 << 30 << 90 << false << 1000 << 32767 << 90;
  QTest::newRow("trigger inverted, released") << 4 << 30 << 90 << true << 0 << 0 << 90;
}

void TestGamepad::axisPosition() {
  QFETCH(int, axis);
  QFETCH(int, low);
  QFETCH(int, high);
  QFETCH(bool, invert);
  QFETCH(int, deadZone);
  QFETCH(int, value);
  QFETCH(int, position);
  QCOMPARE(AxisPosition({1, low, high, invert, deadZone}, axis, value), position);
}

void TestGamepad::keptInASectionOfItsOwn() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  const QByteArray before = QByteArray::fromHex("5bcda8b5c0315d0d0a") + "x=1\r\n";  // [通道1] in GBK
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.write(QByteArray::fromHex("5bcad6b1fa5d0d0a") + "rightx=2,0,250,0\r\nlefty=7,10,x,0,0\r\n");  // [手柄], two bad keys
  }
  QCOMPARE(ReadGamepadMappings(path), GamepadMappings{});  // bad keys leave their axes unmapped

  GamepadMappings m{};
  m[0] = {3, 10, 240, true, 2500};
  m[5] = {16, 250, 0, false, 0};
  m[2] = {40, -5, 900, false, 99999};  // held within bounds when read back
  QVERIFY(WriteGamepadMappings(path, m).isEmpty());
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QVERIFY(f.readAll().startsWith(before));  // the channels' section stays byte for byte
  const GamepadMappings read = ReadGamepadMappings(path);
  QCOMPARE(read[0], m[0]);
  QCOMPARE(read[5], m[5]);
  QCOMPARE(read[2], (AxisMapping{16, 0, 250, false, kAxisMax - 1}));
  QCOMPARE(read[1], AxisMapping{});
}

void TestGamepad::virtualController() {
  CGamepadInput pad;
  const CGamepadInput::State state = pad.Start();
  PELMORA_REQUIRE(state != CGamepadInput::State::NoSdl, "SDL's game controller part does not start here");
  QCOMPARE(state, CGamepadInput::State::NoGamepad);
  QVERIFY(!pad.TakeNotice().isEmpty());  // said once
  QVERIFY(pad.TakeNotice().isEmpty());
  GamepadMappings m{};
  m[0] = {2, 0, 250, false, 0};     // left x moves channel 2
  m[5] = {9, 100, 200, false, 0};   // right trigger moves channel 9
  QVERIFY(pad.Read(m).empty());

  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  QVERIFY2(device >= 0, SDL_GetError());
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  QVERIFY(stick);
  QCOMPARE(pad.Read(m).size(), size_t(2));  // taken up once attached
  QCOMPARE(pad.Current(), CGamepadInput::State::Ready);
  // The controller gives a trigger's whole joystick axis (-32768..32767) as
  // 0..32767: the joystick's 0 is the trigger halfway.
  QVERIFY(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767) == 0);
  QVERIFY(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0) == 0);
  QCOMPARE(pad.Read(m), (std::vector<std::pair<int, int>>{{1, 250}, {8, 150}}));
  QVERIFY(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768) == 0);
  QCOMPARE(pad.Read(m).front(), (std::pair<int, int>{1, 0}));

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  QVERIFY(pad.Read(m).empty());  // pulled out: let go
  pad.Stop();
}

void TestGamepad::dialogWritesWhatItShows() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  GamepadMappings m{};
  m[1] = {5, 30, 200, true, 1200};
  QVERIFY(WriteGamepadMappings(path, m).isEmpty());
  CGamepadDlg dlg(path);
  QCOMPARE(dlg.Mappings(), m);  // shows what config.ini holds
  const auto spins = dlg.findChildren<QSpinBox*>();
  QCOMPARE(spins.size(), kGamepadAxes * 4);
  for (QWidget* w : spins) {
    QVERIFY(!w->accessibleName().isEmpty());
    QVERIFY(!w->accessibleDescription().isEmpty());
  }
  for (QWidget* w : dlg.findChildren<QCheckBox*>()) QVERIFY(!w->accessibleName().isEmpty());
  spins[0]->setFocus();
  m[0] = {12, 0, 250, false, 4000};
  dlg.SetMappings(m);
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(ReadGamepadMappings(path), m);
}

QTEST_MAIN(TestGamepad)
#include "tst_gamepad.moc"
