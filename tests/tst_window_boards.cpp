// The window with a second board in config.ini: rows it adds and modifies
// carry board 2's channels (from the window's own positions of them, read
// back from the SQLite file), a row's click takes them back, and 自动播放
// sends every row to both pseudo-terminals, each getting only its own
// channels (indices 0..15) with its end bytes arriving together. What
// config.ini holds amiss about boards, and a board whose port cannot be
// opened, is said once at start-up; board 1 plays on.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "config/ChannelConfig.h"
#include "res/Templates.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "support/BoardTap.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QAction>
#include <QSlider>
#include <QtTest>
#include <sqlite3.h>

namespace {

QByteArray Board2Section(const QString& port) {
  return QByteArray("[\xB0\xE5" "2]\r\n\xB6\xCB\xBF\xDA=") + QFile::encodeName(port) + "\r\n";  // [板2] 端口=
}

struct CBoardsWindow : CTestWindow {
  CBoardTap tap1, tap2;
  // The default config.ini followed by `sections`.
  void Configure(const QByteArray& sections) {
    options.portDevice = tap1.pty.SlavePath();
    const QString path = Path(QStringLiteral("config.ini"));
    if (!WriteDefaultConfig(path)) qFatal("cannot write config.ini");
    WriteRaw(path, ReadRaw(path) + sections);
  }
};

// The file's entries of channels 17.., row by row: "row:channel=position".
QStringList Entries(const QString& path) {
  QStringList out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 行,通道,位置 FROM ExtraChannels WHERE 位置<>125 ORDER BY 行,通道", -1, &st,
                         nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      out << QStringLiteral("%1:%2=%3").arg(sqlite3_column_int(st, 0)).arg(sqlite3_column_int(st, 1)).arg(
                 sqlite3_column_int(st, 2));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Adds a row of 200 ms with channel 1 at `ch1` and channel `extraChannel` at `extra`.
void AddRow(CPelmoraDlg& dlg, int ch1, int extraChannel, int extra) {
  dlg.m_sliderCh[0]->setValue(ch1);
  std::vector<int> e(16, 125);
  e[size_t(extraChannel - 17)] = extra;
  dlg.m_otherBoards->SetExtra(e);
  dlg.SetDlgItemText(1042, QStringLiteral("200"));
  dlg.OnCommand(1036, CPelmoraDlg::CmdSource::Button);  // 添加
}

}  // namespace

class TestWindowBoards : public QObject {
  Q_OBJECT
 private slots:
  void everyBoardGetsItsOwnChannels() {
    CBoardsWindow w;
    w.Configure(Board2Section(w.tap2.pty.SlavePath()));
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), QStringList());
    QVERIFY(w.dlg->m_otherBoards->Any());
    AddRow(*w.dlg, 250, 17, 0);
    AddRow(*w.dlg, 0, 32, 250);
    QCOMPARE(w.dlg->m_listRecords->GetItemCount(), 2);
    QCOMPARE(Entries(w.Path("data.mdb")), (QStringList{"1:17=0", "2:32=250"}));
    // 修改 keeps the window's positions of board 2 too.
    w.dlg->m_listRecords->SetSelectionMark(1);
    w.dlg->OnRecordListClick();
    QCOMPARE(w.dlg->m_otherBoards->Extra()[15], 250);  // the row's, taken by the click
    std::vector<int> e = w.dlg->m_otherBoards->Extra();
    e[1] = 10;  // channel 18
    w.dlg->m_otherBoards->SetExtra(e);
    w.dlg->OnCommand(1039, CPelmoraDlg::CmdSource::Button);  // 修改
    QCOMPARE(Entries(w.Path("data.mdb")), (QStringList{"1:17=0", "2:18=10", "2:32=250"}));

    const int before1 = w.tap1.Messages(), before2 = w.tap2.Messages();
    const QByteArray start1 = w.tap1.Bytes(), start2 = w.tap2.Bytes();
    w.dlg->MenuAction(ID_PLAY_ONCE)->trigger();
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, CPelmoraDlg::CmdSource::Button);  // 自动播放
    QVERIFY(w.tap1.WaitForMessages(before1 + 2, 5000));
    QVERIFY(w.tap2.WaitForMessages(before2 + 2, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(!w.dlg->m_playback->IsPlaying(), 5000);
    // Board 1: channel 1 to 250, then to 0; board 2: channel 17 to 0, then 17 back to 125, 18 to 10 and 32 to 250.
    QCOMPARE(w.tap1.Bytes().mid(start1.size()).toHex(' '), QByteArray::fromHex("020A00FAFF020A0000FF").toHex(' '));
    QCOMPARE(w.tap2.Bytes().mid(start2.size()).toHex(' '), QByteArray::fromHex("020A0000FF020A007D010A0FFAFF").toHex(' '));
  }

  // Each said once at start-up; board 1 plays on without board 2.
  void boardProblemsSaidOnceBoardOnePlaysOn() {
    CBoardsWindow w;
    w.Configure(QByteArray("[\xB0\xE5" "9]\r\n") + Board2Section(w.Path(QStringLiteral("no-such-tty"))));
    QVERIFY(w.Start());
    const QStringList said = w.ui.Texts();
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[0], QString::fromUtf8("config.ini 中的舵机板设置有误，已忽略：\n[板9]：板号只能是 2 到 8"));
    QVERIFY2(said[1].startsWith(QString::fromUtf8("板 2 的串口 ") + w.Path(QStringLiteral("no-such-tty")) +
                                QString::fromUtf8(" 打不开（")) &&
                 said[1].endsWith(QString::fromUtf8("这块板不播放，其他板照常播放。")),
             qPrintable(said[1]));
    AddRow(*w.dlg, 250, 17, 0);
    const QByteArray start1 = w.tap1.Bytes();
    w.dlg->MenuAction(ID_PLAY_ONCE)->trigger();
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, CPelmoraDlg::CmdSource::Button);  // 自动播放
    QTRY_VERIFY_WITH_TIMEOUT(!w.dlg->m_playback->IsPlaying(), 5000);
    QVERIFY(w.tap1.WaitForMessages(1, 2000));
    QCOMPARE(w.tap1.Bytes().mid(start1.size()).toHex(' '), QByteArray::fromHex("020A00FAFF").toHex(' '));
    QCOMPARE(w.ui.Texts(), said);  // nothing said again
  }
};

QTEST_MAIN(TestWindowBoards)
#include "tst_window_boards.moc"
