// The window with a second board: the "串口" menu works on the board shown
// (its caption and the port dialog name it, its choice goes to "[板2]" 端口
// in config.ini, its line opens and live control reaches it there), and 复位
// and 镜像姿势 take every board's channels, whichever board is shown.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "config/ChannelConfig.h"
#include "lang/Language.h"
#include "link/PortPathDlg.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "support/BoardTap.h"
#include "support/Files.h"
#include "support/SequenceRows.h"
#include "support/Window.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QtTest>

namespace {

const QByteArray kBoard2 = "[\xB0\xE5" "2]\r\n";  // [板2]
const QByteArray kPortKey = "\xB6\xCB\xBF\xDA=";   // 端口=

struct CBoardsWindow : CTestWindow {
  CBoardTap tap1, tap2;
  QByteArray config;  // config.ini as written before the start
  void Configure(const QByteArray& sections) {
    options.portDevice = tap1.pty.SlavePath();
    const QString path = Path(QStringLiteral("config.ini"));
    if (!WriteDefaultConfig(path)) qFatal("cannot write config.ini");
    config = ReadRaw(path) + sections;
    WriteRaw(path, config);
  }
  QByteArray ConfigNow() const { return ReadRaw(Path(QStringLiteral("config.ini"))); }
  QComboBox* Selector() const { return dlg->findChild<QComboBox*>(QStringLiteral("boardSelector")); }
  void ShowBoard(int index) {
    QComboBox* box = Selector();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  QMenu* PortMenu() const { return qobject_cast<QMenu*>(dlg->MenuAction(ID_PORT_OTHER)->parent()); }
  QString Label(int k) const { return qobject_cast<QLabel*>(dlg->GetDlgItem(ChannelLabelId(k)))->text(); }
};

QByteArray Direct(int index, int position) {
  return QByteArray(1, char(1)) + char(index) + char(position) + char(255);
}

}  // namespace

class TestWindowBoardsPort : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { InstallLanguage(UiLanguage::Chinese); }

  // Board 2 has no port: chosen through "其他端口…" while board 2 is shown.
  void portMenuChoosesTheShownBoardsPort() {
    CBoardsWindow w;
    w.Configure(kBoard2);
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), QStringList());
    const QString short1 = w.tap1.pty.SlavePath().mid(5), short2 = w.tap2.pty.SlavePath().mid(5);
    QCOMPARE(w.PortMenu()->title(), QString::fromUtf8("串口：") + short1);
    w.ShowBoard(1);
    QCOMPARE(w.PortMenu()->title(), QString::fromUtf8("串口（板 2）：未连接"));

    QString title;
    w.ui.onModal = [&](QDialog& d) {
      title = d.windowTitle();
      auto* path = qobject_cast<CPortPathDlg*>(&d);
      if (!path) return int(IDCANCEL);
      path->PathEdit()->setText(w.tap2.pty.SlavePath());
      return int(IDOK);
    };
    emit w.PortMenu()->aboutToShow();
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    QCOMPARE(title, QString::fromUtf8("其他端口（板 2）"));
    QCOMPARE(w.ui.Texts(), QStringList());
    QCOMPARE(w.PortMenu()->title(), QString::fromUtf8("串口（板 2）：") + short2);
    // Only the board's own key is added, below its section; nothing else changes.
    QCOMPARE(w.ConfigNow(), w.config + kPortKey + QFile::encodeName(w.tap2.pty.SlavePath()) + "\r\n");

    // Live control reaches board 2 on its new line: every channel is sent anew.
    const QByteArray start1 = w.tap1.Bytes();
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);  // 启用滑竿
    w.dlg->m_sliderCh[2]->setValue(200);
    QByteArray expected;
    for (int i = 0; i < 16; ++i) expected += Direct(i, i == 2 ? 200 : 125);
    QVERIFY(w.tap2.WaitForMessages(16, 3000));
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);  // 锁定滑竿
    QCOMPARE(w.tap2.Bytes().toHex(' '), expected.toHex(' '));
    QCOMPARE(w.tap1.Bytes().mid(start1.size()), QByteArray());

    // In English the caption still names the board; back on board 1 the menu is board 1's.
    w.dlg->OnCommand(ID_LANGUAGE_ENGLISH);
    QCOMPARE(w.PortMenu()->title(), QStringLiteral("Serial port (Board 2): ") + short2);
    QCOMPARE(w.Label(1), QStringLiteral("Ch 17"));
    QCOMPARE(w.dlg->m_listRecords->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ch 17"));
    QCOMPARE(w.dlg->m_otherBoards->Shown(), 2);
    w.ShowBoard(0);
    QCOMPARE(w.PortMenu()->title(), QStringLiteral("Serial port: ") + short1);
    QCOMPARE(w.Label(1), QStringLiteral("Ch 1"));
    w.dlg->MenuAction(ID_PORT_DISCONNECT)->trigger();  // board 1's line, not board 2's
    QCOMPARE(w.PortMenu()->title(), QStringLiteral("Serial port: not connected"));
    const int before2 = w.tap2.Messages();
    w.ShowBoard(1);
    QCOMPARE(w.PortMenu()->title(), QStringLiteral("Serial port (Board 2): ") + short2);
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    w.dlg->m_sliderCh[0]->setValue(9);
    QVERIFY(w.tap2.WaitForMessages(before2 + 1, 3000));
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.tap2.Bytes().right(4).toHex(' '), Direct(0, 9).toHex(' '));
  }

  // 复位 with board 2 shown: both boards' sliders at their centres, one
  // message on each line now (board 1's as without other boards).
  void resetTakesEveryBoard_data() {
    QTest::addColumn<int>("shown");
    QTest::newRow("board 1 shown") << 0;
    QTest::newRow("board 2 shown") << 1;
  }
  void resetTakesEveryBoard() {
    QFETCH(int, shown);
    CBoardsWindow w;
    // [板2] on its port; [通道18] 0..250, 中位=90
    QByteArray config = kBoard2 + kPortKey + QFile::encodeName(w.tap2.pty.SlavePath()) + "\r\n" +
                        "[\xCD\xA8\xB5\xC0" "18]\r\n\xD7\xEE\xD0\xA1\xBC\xAB\xCF\xDE=0\r\n"
                        "\xD7\xEE\xB4\xF3\xBC\xAB\xCF\xDE=250\r\n\xD6\xD0\xCE\xBB=90\r\n";
    w.Configure(config);
    const QByteArray centre2 = "[\xCD\xA8\xB5\xC0" "2]\r\n";  // [通道2]
    QVERIFY(w.config.contains(centre2));
    QVERIFY(w.Start());
    // Both boards away from their centres first.
    w.dlg->m_sliderCh[1]->setValue(10);
    w.ShowBoard(1);
    w.dlg->m_sliderCh[1]->setValue(20);
    w.ShowBoard(shown);
    // The centre of channel 2 changes in config.ini before 复位 reads it afresh.
    QByteArray now = w.ConfigNow();
    const int at = now.indexOf(centre2);
    const int key = now.indexOf("\xD6\xD0\xCE\xBB=", at);  // 中位=
    now.replace(key, now.indexOf("\r\n", key) - key, "\xD6\xD0\xCE\xBB=100");
    WriteRaw(w.Path(QStringLiteral("config.ini")), now);

    const QByteArray start1 = w.tap1.Bytes(), start2 = w.tap2.Bytes();
    const int before1 = w.tap1.Messages(), before2 = w.tap2.Messages();
    w.dlg->OnCommand(1035, CPelmoraDlg::CmdSource::Button);  // 复位
    QVERIFY(w.tap1.WaitForMessages(before1 + 1, 3000));
    QVERIFY(w.tap2.WaitForMessages(before2 + 1, 3000));
    QCOMPARE(w.tap1.Bytes().mid(start1.size()).toHex(' '), Direct(1, 100).toHex(' '));
    QCOMPARE(w.tap2.Bytes().mid(start2.size()).toHex(' '), Direct(1, 90).toHex(' '));
    QCOMPARE(w.dlg->m_sliderCh[1]->value(), shown == 0 ? 100 : 90);
    w.ShowBoard(1 - shown);
    QCOMPARE(w.dlg->m_sliderCh[1]->value(), shown == 0 ? 90 : 100);
    QCOMPARE(w.dlg->m_otherBoards->Extra()[1], 90);
  }

  // 镜像姿势 with board 2 shown mirrors board 1's pose (the pairs' channels)
  // and leaves board 2's sliders as they are.
  void mirrorPoseWithBoardTwoShown() {
    CBoardsWindow w;
    // [镜像] 通道1=2
    w.Configure(kBoard2 + "[\xBE\xB5\xCF\xF1]\r\n\xCD\xA8\xB5\xC0" "1=2\r\n");
    QVERIFY(w.Start());
    w.dlg->m_sliderCh[0]->setValue(200);
    w.ShowBoard(1);
    w.dlg->m_sliderCh[0]->setValue(30);
    w.dlg->OnCommand(ID_MIRROR_POSE);
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 30);
    QCOMPARE(w.dlg->m_sliderCh[1]->value(), 125);
    w.ShowBoard(0);
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 125);
    QCOMPARE(w.dlg->m_sliderCh[1]->value(), 50);  // 125 - (200 - 125)
    QCOMPARE(w.dlg->m_otherBoards->Extra()[0], 30);
  }

  // [镜像] 通道3=20 and [联动] 通道21=4 join the two boards: live control
  // moving channel 4 moves 21 on board 2's line; a row added holds 21
  // derived; 镜像行 swaps 3 and 20 across the boards in the file, and 撤销
  // takes both back.
  void pairsAcrossBoards() {
    CBoardsWindow w;
    w.Configure(kBoard2 + kPortKey + QFile::encodeName(w.tap2.pty.SlavePath()) + "\r\n" +
                "[\xBE\xB5\xCF\xF1]\r\n\xCD\xA8\xB5\xC0" "3=20\r\n"     // [镜像] 通道3=20
                "[\xC1\xAA\xB6\xAF]\r\n\xCD\xA8\xB5\xC0" "21=4\r\n");  // [联动] 通道21=4
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), QStringList());
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);  // 启用滑竿
    w.dlg->m_sliderCh[3]->setValue(200);
    QVERIFY(w.tap1.WaitForMessages(1, 3000));
    QVERIFY(w.tap2.WaitForMessages(1, 3000));
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);  // 锁定滑竿
    QCOMPARE(w.tap1.Bytes().toHex(' '), Direct(3, 200).toHex(' '));
    QCOMPARE(w.tap2.Bytes().toHex(' '), Direct(4, 200).toHex(' '));
    w.ShowBoard(1);
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    QVERIFY(!w.dlg->m_sliderCh[4]->isEnabled());  // channel 21 follows channel 4
    QVERIFY(w.dlg->m_sliderCh[3]->isEnabled());
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.dlg->m_sliderCh[4]->value(), 200);

    w.dlg->m_sliderCh[3]->setValue(130);  // channel 20
    w.ShowBoard(0);
    w.dlg->m_sliderCh[2]->setValue(150);  // channel 3
    w.dlg->m_sliderCh[3]->setValue(140);  // channel 4: 21 follows
    w.dlg->SetDlgItemText(1042, QStringLiteral("200"));
    w.dlg->OnCommand(1036, CPelmoraDlg::CmdSource::Button);  // 添加
    const QString file = w.Path(QStringLiteral("data.mdb"));
    QCOMPARE(ExtraChannelEntries(file, 125), (QStringList{"1:20=130", "1:21=140"}));
    QCOMPARE(SequenceFileRows(file).value(0).section(u',', 4, 5), QStringLiteral("150,140"));

    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->m_listRecords->selectRow(0);
    w.dlg->OnCommand(ID_MIRROR_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList());
    QCOMPARE(ExtraChannelEntries(file, 125), (QStringList{"1:20=100", "1:21=140"}));  // 125 - (150 - 125)
    QCOMPARE(SequenceFileRows(file).value(0).section(u',', 4, 5), QStringLiteral("120,140"));  // 125 - (130 - 125)
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(ExtraChannelEntries(file, 125), (QStringList{"1:20=130", "1:21=140"}));
    QCOMPARE(SequenceFileRows(file).value(0).section(u',', 4, 5), QStringLiteral("150,140"));
  }

  // A pair naming a channel of no board there is named once at start-up and left out.
  void pairBeyondTheBoardsNamedOnce() {
    CBoardsWindow w;
    w.Configure(kBoard2 + "[\xBE\xB5\xCF\xF1]\r\n\xCD\xA8\xB5\xC0" "3=40\r\n");  // [镜像] 通道3=40
    QVERIFY(w.Start());
    const QStringList said = w.ui.Texts();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(QString::fromUtf8("[镜像] 通道3=40：通道3的镜像通道是40，不是1到32之间的通道")),
             qPrintable(said[0]));
    w.dlg->m_sliderCh[2]->setValue(200);
    w.dlg->OnCommand(ID_MIRROR_POSE);  // no pairs: nothing moves
    QCOMPARE(w.dlg->m_sliderCh[2]->value(), 200);
    QCOMPARE(w.ui.Texts(), said);
  }

  // The single-channel test takes channels 1..32 with two boards: channel 19
  // goes to board 2's line as its index 2; 33 is refused with the range.
  void singleChannelTestOnEveryBoard() {
    CBoardsWindow w;
    w.Configure(kBoard2 + kPortKey + QFile::encodeName(w.tap2.pty.SlavePath()) + "\r\n");
    QVERIFY(w.Start());
    w.dlg->Edit(1022)->setText("19");
    w.dlg->Edit(1023)->setText("200");
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QVERIFY(w.tap2.WaitForMessages(1, 3000));
    QCOMPARE(w.tap2.Bytes().toHex(' '), QByteArray::fromHex("020AD502C8FF").toHex(' '));
    QCOMPARE(w.tap1.Bytes(), QByteArray());
    w.dlg->Edit(1022)->setText("33");
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.ui.Texts(), QStringList{QString::fromUtf8("“请填入一个在1和32之间的整数。”")});
    QTest::qWait(100);
    QCOMPARE(w.tap2.Messages(), 1);
    QCOMPARE(w.tap1.Bytes(), QByteArray());
  }

  // 设置 while board 2 is shown: board 1's settings are taken over, and the
  // sliders still show board 2 with its names and values.
  void settingsKeepTheShownBoard() {
    CBoardsWindow w;
    w.Configure(kBoard2);
    QVERIFY(w.Start());
    w.ShowBoard(1);
    w.dlg->m_sliderCh[0]->setValue(60);
    w.ui.boxAnswers = {IDOK};  // take the settings over
    w.dlg->OnCommand(1089, CPelmoraDlg::CmdSource::Button);  // 设置 (its dialog closed at once)
    QCOMPARE(w.dlg->m_otherBoards->Shown(), 2);
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 60);
    QCOMPARE(w.Label(1), QString::fromUtf8("通道17"));
    w.ShowBoard(0);
    QCOMPARE(w.Label(1), QString::fromUtf8("通道1"));
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 125);
  }

  // The record list's marks of a changed channel (bold) follow the board
  // shown: board 1's channel 2 changes from row 1 to row 2, board 2's
  // channel 17 does.
  void listMarksFollowTheShownBoard() {
    CBoardsWindow w;
    w.Configure(kBoard2);
    QVERIFY(w.Start());
    for (int row = 0; row < 2; ++row) {
      w.dlg->m_sliderCh[1]->setValue(row == 0 ? 100 : 150);
      std::vector<int> e(16, 125);
      e[0] = row == 0 ? 125 : 200;
      w.dlg->m_otherBoards->SetExtra(e);
      w.dlg->OnCommand(1036, CPelmoraDlg::CmdSource::Button);  // 添加
    }
    QAbstractItemModel* list = w.dlg->m_listRecords->model();
    auto bold = [list](int col) { return list->index(1, col).data(Qt::FontRole).value<QFont>().bold(); };
    QVERIFY(bold(3));  // channel 2
    QVERIFY(!bold(2));
    w.ShowBoard(1);
    QTRY_COMPARE(list->index(1, 2).data().toString(), QStringLiteral("200"));
    QVERIFY(bold(2));  // channel 17
    QVERIFY(!bold(3));  // channel 18 stands
  }
};

QTEST_MAIN(TestWindowBoardsPort)
#include "tst_window_boards_port.moc"
