// Positions beyond 0..250 (channel limits in config.ini allow them) never put
// 254 or 255 on the wire or into the board's data file: they go out as 0 or
// 250, live, in playback and in the export, while the sequence file keeps the
// slider's own value.
#include "config/IniFile.h"
#include "link/RateCode.h"
#include "res/Strings.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QDir>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>

namespace {
using Cmd = CPelmoraDlg::CmdSource;
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }

// A window whose channel 1 runs from -5 to 300 by config.ini.
struct WideWindow : CTestWindow {
  bool StartWide() {
    if (!Start()) return false;
    CIniFile ini;
    ini.SetFileName(Path("config.ini"));
    const QString section = Str::Name(Str::kChannelSection).arg(1);
    ini.GetInt(section, Str::Name(Str::kKeyMinLimit), 0);  // load before writing
    ini.WriteInt(section, Str::Name(Str::kKeyMinLimit), -5);
    ini.WriteInt(section, Str::Name(Str::kKeyMaxLimit), 300);
    dlg->LoadChannelConfigs();
    return dlg->m_sliderCh[0]->minimum() == -5 && dlg->m_sliderCh[0]->maximum() == 300;
  }
  // Adds the sliders' pose as a row with this interval, through "添加".
  void AddWithChannel1(int position, int interval) {
    dlg->m_sliderCh[0]->setValue(position);
    dlg->Edit(1042)->setText(QString::number(interval));
    dlg->OnCommand(1036, Cmd::Button);
  }
};
}  // namespace

class TestPositionClamp : public QObject {
  Q_OBJECT
 private slots:
  void builders_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("onWire");
    QTest::newRow("-5") << -5 << 0;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("250") << 250 << 250;
    QTest::newRow("254") << 254 << 250;
    QTest::newRow("255") << 255 << 250;
    QTest::newRow("300") << 300 << 250;
    QTest::newRow("INT_MAX") << 2147483647 << 250;
  }
  void builders() {
    QFETCH(int, position);
    QFETCH(int, onWire);
    QCOMPARE(quint8(BuildDirect(3, position)[2]), quint8(onWire));
    // A timed move: the item carries the clamped position, and the last-sent
    // table holds what the board was sent, so the same pose again sends nothing.
    Pose pose;
    pose.fill(125);
    pose[3] = position;
    Pose last;
    last.fill(125);
    const QByteArray move = BuildTimedMove(pose, last, 1000);
    QCOMPARE(quint8(move[move.size() - 2]), quint8(onWire));
    QCOMPARE(last[3], onWire);
    QCOMPARE(BuildTimedMove(pose, last, 1000), Hex("0232FF"));
    QCOMPARE(LowestChangedChannel(pose, last), -1);
  }

  // Live control: 300 goes out as 250 and -5 as 0, once each; a channel held
  // beyond the range does not hold up the channels after it.
  void liveControlOnThePty() {
    WideWindow w;
    QVERIFY(w.StartWide());
    w.dlg->OnCommand(1003, Cmd::Button);
    w.dlg->m_sliderCh[0]->setValue(300);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("0100FAFF").toHex(' '));
    w.dlg->m_sliderCh[0]->setValue(299);
    w.dlg->m_sliderCh[1]->setValue(40);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("010128FF").toHex(' '));
    QTest::qWait(30);
    QCOMPARE(w.pty.Read(50), QByteArray());  // 299 is 250 on the wire: nothing more to send
    w.dlg->m_sliderCh[0]->setValue(-5);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("010000FF").toHex(' '));
  }

  // Rows at 300 and -5: "下一个" sends them clamped, the export writes them
  // clamped, and the file keeps 300 and -5.
  void playbackAndExport() {
    WideWindow w;
    QVERIFY(w.StartWide());
    w.AddWithChannel1(300, 1000);
    w.AddWithChannel1(-5, 1000);
    QCOMPARE(w.dlg->m_listRecords->GetItemCount(), 2);
    GoToRow(0);
    QCOMPARE(ReadRecord().positions[0], 300);
    GoToRow(1);
    QCOMPARE(ReadRecord().positions[0], -5);

    w.pty.Drain();
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1045, Cmd::Button);
    w.dlg->OnCommand(1045, Cmd::Button);
    // 125 -> 250 in 1000 ms: rising class 8 (208); 250 -> 0: falling class 10 (223).
    QCOMPARE(w.pty.ReadN(12).toHex(' '), Hex("0232D000FAFF0232DF0000FF").toHex(' '));

    QDir(w.dir.path()).mkdir("out");
    QDir::setCurrent(w.Path("out"));
    w.dlg->OnCommand(1099, Cmd::Button);
    QCOMPARE(w.ui.messages.last().text, Str::T(Str::kExportDone));
    QCOMPARE(ReadRaw(w.Path("out/data_H.bin")).toHex(' '), Hex("0032D000FAFF32DF0000FFFE").toHex(' '));
    QCOMPARE(ReadRaw(w.Path("out/data_D.txt")), QByteArray("50,208,0,250,255,50,223,0,0,255,254"));
  }
};

QTEST_MAIN(TestPositionClamp)
#include "tst_positionclamp.moc"
