// 从头播放: playback from line 1 whatever line is selected, from the menu and
// by Shift+Space, a playback running stopped first; the phone page's button.
#include "res/StringsDetours.h"
#include "res/Templates.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "support/BoardTap.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QAction>
#include <QtTest>

class TestPlayFromStart : public QObject {
  Q_OBJECT
 private slots:
  // Numbered rows: channel 1 of row i stands at 10 + i, so the board's first
  // message of a playback names the row it started from.
  void shiftSpaceStartsAtLineOne_data() {
    QTest::addColumn<bool>("playingBefore");
    QTest::newRow("stopped, line 3 selected") << false;
    QTest::newRow("playing from line 3") << true;
  }
  void shiftSpaceStartsAtLineOne() {
    QFETCH(bool, playingBefore);
    CBoardTap tap;
    CTestWindow w;
    w.options.portDevice = tap.pty.SlavePath();
    MakeNumberedSequence(w.Path(QStringLiteral("data.mdb")), 4);
    QVERIFY(w.Start());
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    w.dlg->m_listRecords->SetSelectionMark(2);
    if (playingBefore) {
      w.dlg->OnCommand(1041);
      QTRY_VERIFY(w.dlg->m_playback->IsPlaying());
      QTRY_COMPARE(w.dlg->m_playback->RowBeingSent(), 2);
    }
    w.dlg->m_listRecords->setFocus();
    const int before = tap.Bytes().size();
    QTest::keyClick(w.dlg->m_listRecords, Qt::Key_Space, Qt::ShiftModifier);
    QTRY_VERIFY(w.dlg->m_playback->IsPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(w.dlg->m_playback->RowBeingSent(), 0, 2000);
    QTRY_VERIFY(tap.Bytes().size() > before);
    const QByteArray first = tap.Bytes().mid(before);
    QVERIFY2(first.left(first.indexOf(char(0xFF)) + 1).contains(char(10)), first.toHex(' ').constData());
    QVERIFY(w.ui.messages.isEmpty());
  }

  void menuItemWithoutRowsSaysSo() {
    CTestWindow w;
    QVERIFY(w.Start());
    QAction* item = w.dlg->MenuAction(ID_PLAY_FROM_START);
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Space));
    item->trigger();
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kNoRowsToPlay)});
    QVERIFY(!w.dlg->m_playback->IsPlaying());
  }
};

QTEST_MAIN(TestPlayFromStart)
#include "tst_play_from_start.moc"
