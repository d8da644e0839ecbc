// The window with a second board: 复制行 puts every board's channels on the
// clipboard, 粘贴行 and 粘贴镜像 (with a pair joining the two boards) put
// them back into "ExtraChannels" with their rows, each one step of 撤销.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/SequenceRows.h"
#include "support/Window.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QSlider>
#include <QtTest>

namespace {

const QByteArray kBoard2 = "[\xB0\xE5" "2]\r\n";                                  // [板2]
const QByteArray kMirror3And20 = "[\xBE\xB5\xCF\xF1]\r\n\xCD\xA8\xB5\xC0" "3=20\r\n";  // [镜像] 通道3=20

struct CBoardsWindow : CTestWindow {
  bool StartWith(const QByteArray& sections) {
    const QString path = Path(QStringLiteral("config.ini"));
    if (!WriteDefaultConfig(path)) return false;
    WriteRaw(path, ReadRaw(path) + sections);
    return Start();
  }
  void ShowBoard(int index) {
    QComboBox* box = dlg->findChild<QComboBox*>(QStringLiteral("boardSelector"));
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // A row of 500 ms: channel 3 at `ch3`, channel 20 at `ch20`, the rest at 125.
  void AddRow(int ch3, int ch20) {
    ShowBoard(1);
    dlg->m_sliderCh[3]->setValue(ch20);
    ShowBoard(0);
    dlg->m_sliderCh[2]->setValue(ch3);
    dlg->SetDlgItemText(1042, QStringLiteral("500"));
    dlg->OnCommand(1036, CPelmoraDlg::CmdSource::Button);  // 添加
  }
  QString File() const { return Path(QStringLiteral("data.mdb")); }
};

// The clipboard's line of a row: 500, then channels 1..32.
QString Line(int ch3, int ch20) {
  QStringList cells{QStringLiteral("500")};
  for (int k = 1; k <= 32; ++k) cells << QString::number(k == 3 ? ch3 : k == 20 ? ch20 : 125);
  return cells.join(u'\t') + u'\n';
}

}  // namespace

class TestWindowBoardsRows : public QObject {
  Q_OBJECT
 private slots:
  void copyAndPasteCarryEveryBoard() {
    CBoardsWindow w;
    QVERIFY(w.StartWith(kBoard2 + kMirror3And20));
    QCOMPARE(w.ui.Texts(), QStringList());
    w.AddRow(150, 130);
    w.AddRow(100, 60);
    QCOMPARE(ExtraChannelEntries(w.File(), 125), (QStringList{"1:20=130", "2:20=60"}));

    w.dlg->m_listRecords->selectRow(0);
    w.dlg->m_listRecords->SelectLines({0, 1}, 1);
    w.dlg->OnCommand(ID_EDIT_COPY_ROW);
    QCOMPARE(QGuiApplication::clipboard()->text(), Line(150, 130) + Line(100, 60));

    // 粘贴行 after the second row: both rows again, board 2's channels too.
    w.dlg->m_listRecords->SetSelectionMark(1);
    w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList());
    const QStringList rows = SequenceFileRows(w.File());
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[2].section(u',', 4, 4), QStringLiteral("150"));
    const QStringList pasted = ExtraChannelEntries(w.File(), 125);
    QCOMPARE(pasted.size(), 4);
    QVERIFY2(pasted[2].endsWith(QStringLiteral(":20=130")) && pasted[3].endsWith(QStringLiteral(":20=60")),
             qPrintable(pasted.join(u' ')));
    QCOMPARE(ExtraChannelEntries(w.File()).size(), 4 * 16);  // every row, every channel of board 2

    // 粘贴镜像 at the end: channel 3 and channel 20 change places about their centres.
    w.dlg->m_listRecords->SetSelectionMark(3);
    const QStringList beforeMirror = StoredRows(w.File());
    const QStringList entriesBefore = ExtraChannelEntries(w.File());
    w.dlg->OnCommand(ID_PASTE_MIRRORED);
    QCOMPARE(w.ui.Texts(), QStringList());
    const QStringList mirrored = SequenceFileRows(w.File());
    QCOMPARE(mirrored.size(), 6);
    QCOMPARE(mirrored[4].section(u',', 4, 4), QStringLiteral("120"));  // 125 - (130 - 125)
    QCOMPARE(mirrored[5].section(u',', 4, 4), QStringLiteral("190"));  // 125 - (60 - 125)
    const QStringList entries = ExtraChannelEntries(w.File(), 125);
    QCOMPARE(entries.size(), 6);
    QVERIFY2(entries[4].endsWith(QStringLiteral(":20=100")) && entries[5].endsWith(QStringLiteral(":20=150")),
             qPrintable(entries.join(u' ')));  // 125 - (150 - 125), 125 - (100 - 125)
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(StoredRows(w.File()), beforeMirror);
    QCOMPARE(ExtraChannelEntries(w.File()), entriesBefore);
  }

  // A board-1 line of 17 values pasted where a second board is: the rows hold
  // board 2's channels of the row before, as rows another program adds do.
  void aLineOfBoardOneAlone() {
    CBoardsWindow w;
    QVERIFY(w.StartWith(kBoard2));
    w.AddRow(150, 130);
    QGuiApplication::clipboard()->setText(Line(90, 0).section(u'\t', 0, 16) + u'\n');
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList());
    QCOMPARE(SequenceFileRows(w.File()).value(1).section(u',', 4, 4), QStringLiteral("90"));
    QCOMPARE(ExtraChannelEntries(w.File(), 125), QStringList{"1:20=130"});
  }
};

QTEST_MAIN(TestWindowBoardsRows)
#include "tst_window_boards_rows.moc"
