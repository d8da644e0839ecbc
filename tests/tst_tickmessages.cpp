// Message boxes raised by a tick, with the board on a real pseudo-terminal:
// the box opens after the tick's handler has returned, so live control and
// playback go on while it is open (its own loop runs the ticks), and each
// refused text is told once. A refused entry stays for the operator to mend
// only while the program leaves its member alone: a value the program sets
// (the interval slider, a live tick) is shown instead.
#include "link/DialogTimers.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Window.h"

#include <QLineEdit>
#include <QSlider>
#include <QtTest>

namespace {
using Cmd = CPelmoraDlg::CmdSource;

// Channel 1's position in the last direct message for it, or -1.
int Channel1In(const QByteArray& bytes) {
  int found = -1;
  for (const QByteArray& m : bytes.split(char(0xFF)))
    if (m.size() == 3 && quint8(m[0]) == 1 && m[1] == 0) found = quint8(m[2]);
  return found;
}

// Adds rows with these channel-1 positions (others 125), step time 120 ms.
void AddRows(CTestWindow& w, const QList<int>& ch1) {
  for (int p : ch1) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, 120);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, k == 0 ? p : 125);
    g_recordset.Update();
  }
  w.dlg->m_listRecords->DeleteAllItems();
  w.dlg->FillRecordList();
}
}  // namespace

class TestTickMessages : public QObject {
  Q_OBJECT
 private slots:
  // While the box a tick raised is open (a real box runs its own loop; here
  // the seam runs one), the robot goes on following: live control sends the
  // slider's new position, playback sends its next rows.
  void boardKeepsGettingMessagesWhileTheBoxIsOpen_data() {
    QTest::addColumn<bool>("playback");
    QTest::newRow("live control") << false;
    QTest::newRow("playback") << true;
  }
  void boardKeepsGettingMessagesWhileTheBoxIsOpen() {
    QFETCH(bool, playback);
    CTestWindow w;
    QVERIFY(w.Start());
    if (playback) {
      AddRows(w, {10, 20, 30, 40});
      w.dlg->m_listRecords->SetSelectionMark(0);
      w.dlg->OnCommand(1041, Cmd::Button);
    } else {
      w.dlg->OnCommand(1003, Cmd::Button);
    }
    QByteArray whileOpen;
    int boxes = 0;
    w.ui.onMessageBox = [&](const QString&) {
      ++boxes;
      if (!playback) w.dlg->m_sliderCh[0]->setValue(30);
      // Read while the box's loop runs: the slider's position, or four rows
      // (the first may be the one the tick that raised the box sent).
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 5000 && (playback ? whileOpen.count(char(0xFF)) < 4 : Channel1In(whileOpen) != 30))
        whileOpen += w.pty.ReadN(1, 50);
    };
    w.pty.Drain();
    w.dlg->Edit(1047)->setText(QStringLiteral("12a"));  // the speed field: read by every tick
    QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, 5000);
    if (playback)
      QVERIFY2(whileOpen.count(char(0xFF)) >= 4, whileOpen.toHex(' ').constData());
    else
      QCOMPARE(Channel1In(whileOpen), 30);
    // Many ticks ran while it was open; the refused text was told once.
    QTest::qWait(100);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kEnterInteger)});
    QCOMPARE(w.dlg->GetDlgItemText(1047), QStringLiteral("12a"));
    // The operator is taken back to the entry once the box has closed.
    QCOMPARE(w.dlg->Edit(1047)->selectedText(), QStringLiteral("12a"));
  }

  // The tick's handler has finished (sent and shown its values) before the box opens.
  void theBoxOpensAfterTheTicksHandler() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1003, Cmd::Button);
    w.dlg->m_sliderCh[1]->setValue(40);
    w.dlg->Edit(1047)->setText(QStringLiteral("x"));
    w.pty.Drain();
    w.dlg->OnTimer(0);
    QVERIFY(w.ui.messages.isEmpty());  // not inside the tick
    QCOMPARE(w.dlg->GetDlgItemText(1014), QStringLiteral("40"));
    QCOMPARE(w.pty.Read(200).toHex(' '), QByteArray::fromHex("010128FF").toHex(' '));
    QTRY_COMPARE(w.ui.Texts(), QStringList{Str::T(Str::kEnterInteger)});
  }

  // A value edit holding a refused text: ticks that leave its member alone
  // keep the text for the operator; once the slider moves, the tick's value
  // is shown instead, and the entry is read again.
  void refusedValueEntryGivesWayToTheSlider() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->OnCommand(1003, Cmd::Button);
    w.dlg->Edit(1013)->setText(QStringLiteral("abc"));
    QTRY_COMPARE(w.ui.messages.size(), 1);
    QTest::qWait(50);
    QCOMPARE(w.dlg->GetDlgItemText(1013), QStringLiteral("abc"));
    w.dlg->m_sliderCh[0]->setValue(60);
    QTRY_COMPARE(w.dlg->GetDlgItemText(1013), QStringLiteral("60"));
    QTest::qWait(50);
    QCOMPARE(w.ui.messages.size(), 1);
    // The same text typed again is a new refusal, told again.
    w.dlg->Edit(1013)->setText(QStringLiteral("abc"));
    QTRY_COMPARE(w.ui.messages.size(), 2);
  }

  // "5001" refused in the interval field, then the slider moved by the
  // operator: the field shows 20 x the slider's position, as always. The
  // refused text stays in the field until then, also when the slider is
  // drawn at 250 meanwhile (a drawing is no move), and gives way to the move.
  void refusedIntervalGivesWayToTheSlider_data() {
    QTest::addColumn<bool>("drawnFirst");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::newRow("refused text in the field, Home") << false << int(Qt::Key_Home) << 6;
    QTest::newRow("refused text in the field, Left") << false << int(Qt::Key_Left) << 249;
    QTest::newRow("drawn at 250, Home") << true << int(Qt::Key_Home) << 6;
    QTest::newRow("drawn at 250, Left") << true << int(Qt::Key_Left) << 249;
  }
  void refusedIntervalGivesWayToTheSlider() {
    QFETCH(bool, drawnFirst);
    QFETCH(int, key);
    QFETCH(int, position);
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    w.dlg->m_sliderInterval->setFocus();
    QTest::qWait(50);
    // No event is handled between the refusal and the key unless drawn first.
    w.dlg->Edit(1042)->setText(QStringLiteral("5001"));
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kIntegerRange).arg(0).arg(5000)});
    QCOMPARE(w.dlg->m_sliderInterval->value(), 250);
    if (drawnFirst) {
      w.dlg->m_sliderInterval->repaint();
      QTest::qWait(50);
    }
    QCOMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("5001"));
    QTest::keyClick(w.dlg->m_sliderInterval, Qt::Key(key));
    QCOMPARE(w.dlg->m_sliderInterval->value(), position);
    const QString interval = QString::number(20 * position);
    QTRY_COMPARE(w.dlg->Edit(1042)->text(), interval);
    QCOMPARE(w.dlg->m_nInterval, 20 * position);
    QTest::qWait(50);
    QCOMPARE(w.dlg->Edit(1042)->text(), interval);  // and stays
    QCOMPARE(w.ui.messages.size(), 1);
  }
};

QTEST_MAIN(TestTickMessages)
#include "tst_tickmessages.moc"
