// The speed limit per channel where the board gets it: the rate code of a
// row's item in automatic playback (a real pseudo-terminal) and in the data
// file "生成文件" writes, and live control's move of a limited channel; with
// none of the safety sections, the bytes of both exactly as without them.
#include "config/ChannelConfig.h"
#include "res/Templates.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QDir>
#include <QSlider>
#include <QtTest>

namespace {

const QByteArray kLimit("[\xCF\xDE\xCB\xD9]");  // [限速]
const QByteArray kHome("[\xB9\xE9\xCE\xBB]");   // [归位]
QByteArray Ch(int k) { return QByteArray("\xCD\xA8\xB5\xC0") + QByteArray::number(k); }  // 通道k

// The window on two rows: channel 1 to 205 in 200 ms (80 steps, 400 a
// second), then to 100 in 300 ms (105 steps, 350 a second); config.ini the
// default one followed by `sections`.
struct CWindow : CTestWindow {
  explicit CWindow(const QByteArray& sections) {
    MakeSequenceOf(
        dir.filePath(QStringLiteral("data.mdb")), {200, 300}, [](int) { return 0; },
        [](int i, int k) { return k == 0 ? (i == 0 ? 205 : 100) : 125; });
    const QString config = Path(QStringLiteral("config.ini"));
    if (!WriteDefaultConfig(config)) qFatal("cannot write config.ini");
    WriteRaw(config, ReadRaw(config) + sections);
  }
};

}  // namespace

class TestSpeedLimitBoard : public QObject {
  Q_OBJECT
 private slots:
  void playbackAndExport_data() {
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QByteArray>("played");
    QTest::addColumn<QByteArray>("exported");
    // 400 a second is class 13 (D5 up), 350 class 13 (E2 down).
    const QByteArray played = QByteArray::fromHex("020ad500cdff020fe20064ff");
    const QByteArray exported = QByteArray::fromHex("000ad500cdff0fe20064fffe");
    QTest::newRow("none of the sections") << QByteArray() << played << exported;
    // Sections that change nothing here: another channel limited, a home pose.
    QTest::newRow("channel 2 limited, a home pose")
        << kLimit + "\r\n" + Ch(2) + "=50\r\n" + kHome + "\r\n" + Ch(1) + "=60\r\n" << played << exported;
    // Channel 1 at 50 a second: class 6 (CE up, DB down); the rows arrive late.
    QTest::newRow("channel 1 at 50 a second") << kLimit + "\r\n" + Ch(1) + "=50\r\n"
                                              << QByteArray::fromHex("020ace00cdff020fdb0064ff")
                                              << QByteArray::fromHex("000ace00cdff0fdb0064fffe");
    // 399 a second lies within class 13 (351..400): the class below, 12 (D4 up, E1 down).
    QTest::newRow("channel 1 at 399 a second") << kLimit + "\r\n" + Ch(1) + "=399\r\n"
                                               << QByteArray::fromHex("020ad400cdff020fe10064ff")
                                               << QByteArray::fromHex("000ad400cdff0fe10064fffe");
  }
  void playbackAndExport() {
    QFETCH(QByteArray, sections);
    QFETCH(QByteArray, played);
    QFETCH(QByteArray, exported);
    CWindow w(sections);
    QVERIFY(w.Start());
    w.pty.Drain();
    w.dlg->MenuAction(ID_PLAY_ONCE)->trigger();
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.ReadN(played.size(), 3000).toHex(' '), played.toHex(' '));
    QTRY_VERIFY_WITH_TIMEOUT(!w.dlg->m_playback->IsPlaying(), 3000);

    QTemporaryDir out;
    QDir::setCurrent(out.path());
    w.dlg->OnGenerateFile();
    QCOMPARE(ReadRaw(out.filePath(QStringLiteral("data_H.bin"))).toHex(' '), exported.toHex(' '));
  }

  // Live control moves a limited channel by a timed move at its limit: 50
  // steps at 50 a second take 1000 ms (duration 50), class 6 up (CE); an
  // unlimited one goes as a direct position.
  void liveControl() {
    CWindow w(kLimit + "\r\n" + Ch(1) + "=50\r\n");
    QVERIFY(w.Start());
    w.pty.Drain();
    w.dlg->OnCommand(1003);
    QVERIFY(w.dlg->m_bSlidersEnabled);
    w.dlg->m_sliderCh[0]->setValue(175);
    QCOMPARE(w.pty.ReadN(6).toHex(' '), QByteArray::fromHex("0232ce00afff").toHex(' '));
    w.dlg->m_sliderCh[1]->setValue(60);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), QByteArray::fromHex("01013cff").toHex(' '));
  }
};

QTEST_MAIN(TestSpeedLimitBoard)
#include "tst_speed_limit_board.moc"
