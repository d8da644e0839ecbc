// The timeline of the window with a second board: its channel lanes take
// every board's channels by name, a lane of channel 17.. draws that channel's
// positions from the sequence file, and a change made in it (Ctrl+Up on a
// row's point) lands in "ExtraChannels" as one step of 撤销.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "config/ChannelConfig.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "support/Files.h"
#include "support/SequenceRows.h"
#include "support/TimelineWindow.h"
#include "timeline/ChannelLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QtTest>

namespace {

// [板2]; [通道20] 名称=眉, 0..250, centre 125
const QByteArray kBoard2 = "[\xB0\xE5" "2]\r\n[\xCD\xA8\xB5\xC0" "20]\r\n\xC3\xFB\xB3\xC6=\xC3\xBC\r\n"
                           "\xD7\xEE\xD0\xA1\xBC\xAB\xCF\xDE=0\r\n\xD7\xEE\xB4\xF3\xBC\xAB\xCF\xDE=250\r\n"
                           "\xD6\xD0\xCE\xBB=125\r\n";

// Adds a row of 500 ms with channel 20 at `ch20`.
void AddRow(CPelmoraDlg& dlg, int ch20) {
  std::vector<int> e(16, 125);
  e[3] = ch20;
  dlg.m_otherBoards->SetExtra(e);
  dlg.SetDlgItemText(1042, QStringLiteral("500"));
  dlg.OnCommand(1036, CPelmoraDlg::CmdSource::Button);  // 添加
}

std::vector<int> Targets(const std::vector<PathSegment>& path) {
  std::vector<int> out;
  for (const PathSegment& s : path) out.push_back(s.target);
  return out;
}

}  // namespace

class TestWindowBoardsLanes : public QObject {
  Q_OBJECT
 private slots:
  void lanesOfEveryBoard() {
    CTimelineTestWindow w;
    const QString config = w.Path(QStringLiteral("config.ini"));
    QVERIFY(WriteDefaultConfig(config));
    WriteRaw(config, ReadRaw(config) + kBoard2);
    QVERIFY(w.Start());
    AddRow(*w.dlg, 60);
    AddRow(*w.dlg, 90);
    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    QVERIFY(w.Timeline() && QTest::qWaitForWindowExposed(w.Timeline()));
    CChannelLanes* lanes = w.View()->ChannelLanes();
    QCOMPARE(lanes->Count(), 32);
    QCOMPARE(int(lanes->Shown().size()), 32);
    QCOMPARE(Targets(lanes->Path(19)), (std::vector<int>{60, 90}));
    QCOMPARE(Targets(lanes->Path(0)), (std::vector<int>{125, 125}));

    // By keyboard: the first row, down the lanes to channel 20 (named), one step up.
    w.View()->SelectBlock(0);
    lanes->setFocus();
    for (int i = 0; i < 19; ++i) QTest::keyClick(lanes, Qt::Key_Down);
    QCOMPARE(lanes->CurrentChannel(), 19);
    QVERIFY2(lanes->accessibleName().contains(QString::fromUtf8("眉")), qPrintable(lanes->accessibleName()));
    QTest::keyClick(lanes, Qt::Key_Up, Qt::ControlModifier);
    const QString file = w.DbPath();
    QCOMPARE(ExtraChannelEntries(file, 125), (QStringList{"1:20=61", "2:20=90"}));
    QTRY_COMPARE(Targets(lanes->Path(19)), (std::vector<int>{61, 90}));
    QCOMPARE(SequenceFileRows(file).value(0).section(u',', 2), QString::fromLatin1(QByteArray("125,").repeated(16).chopped(1)));
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(ExtraChannelEntries(file, 125), (QStringList{"1:20=60", "2:20=90"}));
  }
};

QTEST_MAIN(TestWindowBoardsLanes)
#include "tst_window_boards_lanes.moc"
