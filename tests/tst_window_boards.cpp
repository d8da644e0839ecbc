// The window with a second board in config.ini: rows it adds and modifies
// carry board 2's channels (from the window's own positions of them, read
// back from the SQLite file), a row's click takes them back, and 自动播放
// sends every row to both pseudo-terminals, each getting only its own
// channels (indices 0..15) with its end bytes arriving together. What
// config.ini holds amiss about boards, and a board whose port cannot be
// opened, is said once at start-up; board 1 plays on.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "app/BoardSelector.h"
#include "config/ChannelConfig.h"
#include "res/Templates.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "support/BoardTap.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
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

  // The selector shows board 2's channels in the sliders, names and value
  // boxes; live control moves board 2 alone, on its own line; a row added
  // then holds board 1 as it stood and board 2 as the sliders show it.
  void selectorShowsTheChosenBoard() {
    CBoardsWindow w;
    // [板2] 名称=脸, its port; [通道17] 名称=眉, 20..220, 中位 120
    w.Configure(Board2Section(w.tap2.pty.SlavePath()) + "\xC3\xFB\xB3\xC6=\xC1\xB3\r\n[\xCD\xA8\xB5\xC0" "17]\r\n"
                "\xC3\xFB\xB3\xC6=\xC3\xBC\r\n"
                "\xD7\xEE\xD0\xA1\xBC\xAB\xCF\xDE=20\r\n\xD7\xEE\xB4\xF3\xBC\xAB\xCF\xDE=220\r\n\xD6\xD0\xCE\xBB=120\r\n");
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), QStringList());
    auto* box = w.dlg->findChild<QComboBox*>(QStringLiteral("boardSelector"));
    QVERIFY(box);
    QVERIFY(box->isVisibleTo(w.dlg.get()));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QString::fromUtf8("板 1"));
    QCOMPARE(box->itemText(1), QString::fromUtf8("脸"));
    QVERIFY(!box->accessibleName().isEmpty());
    QVERIFY(box->focusPolicy() & Qt::TabFocus);
    w.dlg->m_sliderCh[0]->setValue(200);

    // Chosen by keyboard, as a user would.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(w.dlg->m_otherBoards->Shown(), 2);
    auto* name = qobject_cast<QLabel*>(w.dlg->GetDlgItem(ChannelLabelId(1)));
    QCOMPARE(name->text(), QString::fromUtf8("眉"));
    QCOMPARE(qobject_cast<QLabel*>(w.dlg->GetDlgItem(ChannelLabelId(2)))->text(), QString::fromUtf8("通道18"));
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 120);  // channel 17's centre, not board 1's 200
    QCOMPARE(w.dlg->m_sliderCh[0]->maximum(), 220);
    QCOMPARE(w.dlg->GetDlgItemText(ChannelValueEditId(1)), QStringLiteral("120"));
    QCOMPARE(w.dlg->m_sliderCh[1]->value(), 125);  // channel 18: a new channel's defaults

    const QByteArray start1 = w.tap1.Bytes(), start2 = w.tap2.Bytes();
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);  // 启用滑竿
    w.dlg->m_sliderCh[0]->setValue(60);
    QVERIFY(w.tap2.WaitForMessages(w.tap2.Messages() + 1, 2000));
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);  // 锁定滑竿
    QCOMPARE(w.tap2.Bytes().mid(start2.size()).toHex(' '), QByteArray::fromHex("01003CFF").toHex(' '));
    QCOMPARE(w.tap1.Bytes().mid(start1.size()), QByteArray());  // board 1 got nothing of it

    AddRow(*w.dlg, 60, 17, 60);  // the window's pose: board 1 as it stood
    w.dlg->m_otherBoards->SetExtra(std::vector<int>(16, 125));
    QCOMPARE(Entries(w.Path("data.mdb")), QStringList{"1:17=60"});
    GoToRow(0);
    QCOMPARE(ReadRecord().positions[0], 200);
    // The list's 16 channel columns show board 2: its values and names.
    QAbstractItemModel* list = w.dlg->m_listRecords->model();
    QTRY_COMPARE(list->index(0, 2).data().toString(), QStringLiteral("60"));
    QCOMPARE(list->index(0, 3).data().toString(), QStringLiteral("125"));
    QCOMPARE(list->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("眉"));
    QCOMPARE(list->headerData(17, Qt::Horizontal).toString(), QString::fromUtf8("通道32"));

    QTest::keyClick(box, Qt::Key_Up);  // back to board 1: its slider as it stood
    QCOMPARE(w.dlg->m_otherBoards->Shown(), 1);
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 200);
    QCOMPARE(name->text(), QString::fromUtf8("通道1"));
    QCOMPARE(list->index(0, 2).data().toString(), QStringLiteral("200"));
    QCOMPARE(list->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("通道1"));
  }

  // Without boards beyond board 1 there is no selector and nothing moves: the
  // window with one has the very same controls in the very same places.
  void withoutBoardsTheWindowIsAsItWas() {
    auto places = [](CPelmoraDlg& dlg) {
      QStringList out;
      for (QWidget* child : dlg.findChildren<QWidget*>())
        if (child->objectName() != QStringLiteral("boardSelector") && !child->parentWidget()->inherits("QComboBox"))
          out << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(QString::fromLatin1(child->metaObject()->className()))
                     .arg(child->x()).arg(child->y()).arg(child->width()).arg(child->height());
      out.sort();
      return out;
    };
    CBoardsWindow alone;
    alone.Configure(QByteArray());
    QVERIFY(alone.Start());
    QVERIFY(!alone.dlg->findChild<QComboBox*>(QStringLiteral("boardSelector")));
    QVERIFY(!alone.dlg->m_otherBoards->Any());
    const QStringList without = places(*alone.dlg);
    const QSize size = alone.dlg->size();
    alone.dlg.reset();
    CloseSequenceDatabase();
    CBoardsWindow two;
    two.Configure(Board2Section(two.tap2.pty.SlavePath()));
    QVERIFY(two.Start());
    QVERIFY(two.dlg->findChild<QComboBox*>(QStringLiteral("boardSelector")));
    QCOMPARE(places(*two.dlg), without);
    QCOMPARE(two.dlg->size(), size);
  }
};

QTEST_MAIN(TestWindowBoards)
#include "tst_window_boards.moc"
