// The everyday editor through the main window: Enter moves no servo outside
// the single-channel test (bytes read on a real pseudo-terminal); a pointer
// resting on a line does not choose it unless config.ini asks for
// track-select; several selected lines are copied, deleted and moved as one
// undo step each (rows read in the SQLite file); the "串口" menu after "断开".
#include "app/Gbk.h"
#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/DialogTimers.h"
#include "link/MSComm.h"
#include "link/PortPathDlg.h"
#include "res/Strings.h"
#include "res/StringsEditor.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/RowClipboard.h"
#include "sequence/SequenceDb.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"
#include "support/FakeMedia.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QtTest>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// Channel 1 of every row in the file: which rows stand where.
QList<int> FirstChannels(const QString& path) { return ColumnValues(path, U("通道1")); }

struct CWindow : CTestWindow {
  explicit CWindow(int rows = 0, const QByteArray& config = {}) {
    if (rows) MakeNumberedSequence(Path("data.mdb"), rows);
    if (!config.isEmpty()) WriteRaw(Path("config.ini"), config);
    QVERIFY(Start());
  }
  QString Db() const { return Path("data.mdb"); }
  CRecordList* List() const { return dlg->m_listRecords; }
  void ShowActive() {
    dlg->show();
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
  }
  // A click on line n, with `modifiers` held.
  void ClickLine(int n, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect r = List()->visualRect(List()->model()->index(n, 1));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, r.center());
  }
};

// A window with a fake media layer and one medium chosen, not started.
struct CMediaWindow : CTestWindow {
  CFakeMedia* fake = nullptr;
  static constexpr quint32 kSongMs = 60000;
  CMediaWindow() {
    options.mediaFactory = CFakeMedia::Factory(&fake);
    QVERIFY(Start());
    fake->lengths[QStringLiteral("/m/song.mp3")] = kSongMs;
    ui.fileAnswers.push_back({QStringLiteral("/m/song.mp3")});
    dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);
    dlg->MenuAction(ID_TIMELINE)->trigger();
    QVERIFY(dlg->m_timeline && QTest::qWaitForWindowExposed(dlg->m_timeline));
  }
};

QMenu* OpenedPortMenu(CPelmoraDlg& dlg) {
  QMenu* menu = dlg.m_board->Menu();
  emit menu->aboutToShow();
  return menu;
}
}  // namespace

class TestEditor : public QObject {
  Q_OBJECT

 private slots:
  // Enter in every edit of the window, with the board on a pseudo-terminal:
  // only the test's own fields send, and what Enter applies elsewhere is applied.
  void enterSendsTheTestOnlyFromItsOwnFields_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");  // put in the field before Enter; empty: left as it is
    QTest::addColumn<bool>("live");      // live control on
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray test = QByteArray::fromHex("020A0000FF");  // channel 1 to 0 at speed 201
    QTest::newRow("通道") << 1022 << QString() << false << test;
    QTest::newRow("指令") << 1023 << QString() << false << test;
    QTest::newRow("速度") << 1047 << QString() << false << test;
    QTest::newRow("时间间隔") << 1042 << "1000" << false << QByteArray();
    QTest::newRow("时间间隔, live control") << 1042 << "1000" << true << QByteArray();
    QTest::newRow("跳到") << 1048 << "700" << false << QByteArray();
    QTest::newRow("时间设定") << 1021 << "40" << false << QByteArray();
    QTest::newRow("时间设定, live control") << 1021 << "40" << true << QByteArray();
    QTest::newRow("a channel's value") << ChannelValueEditId(3) << QString() << false << QByteArray();
    QTest::newRow("the record list") << 1034 << QString() << false << QByteArray();
    QTest::newRow("a channel slider, live control") << ChannelSliderId(5) << QString() << true << QByteArray();
  }
  void enterSendsTheTestOnlyFromItsOwnFields() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, live);
    QFETCH(QByteArray, bytes);
    CWindow w(3);
    w.ShowActive();
    if (live) w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    QWidget* target = w.dlg->GetDlgItem(field);
    QVERIFY(target);
    if (!typed.isEmpty()) qobject_cast<QLineEdit*>(target)->setText(typed);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    w.pty.Drain();
    QTest::keyClick(target, Qt::Key_Return);
    QTest::qWait(live ? 150 : 0);  // live control's ticks run meanwhile
    QCOMPARE(w.pty.Read(150).toHex(' '), bytes.toHex(' '));
    QCOMPARE(w.ui.Texts(), QStringList());
    // What Enter applies in its own field.
    if (field == 1042) QCOMPARE(w.dlg->m_sliderInterval->value(), 50);
    if (field == 1048) QVERIFY(w.dlg->m_bMediaPaused);  // the jump holds the medium there
    if (field == 1021 && live) QCOMPARE(w.dlg->m_timers->Period(0), 40);
  }

  // A focused button takes Enter itself, as before.
  void enterOnAFocusedButtonPressesIt() {
    CWindow w(3);
    w.ShowActive();
    QWidget* reset = w.dlg->GetDlgItem(1035);
    Pose away = w.dlg->m_writer->LastSent();
    away[1] = 90;  // the board is not at its centres: reset sends
    w.dlg->m_writer->Reset(away);
    reset->setFocus();
    QTRY_VERIFY(reset->hasFocus());
    w.pty.Drain();
    QTest::keyClick(reset, Qt::Key_Return);
    QCOMPARE(w.pty.Read(150).toHex(' '), QByteArray::fromHex("01017DFF").toHex(' '));
  }

  // The line chosen by a click stays chosen while the pointer rests on
  // another; "修改" writes the chosen one. With "悬停选择=1" in "[界面]" the
  // pointer chooses, as the original list does.
  void pointerRestingOnALineDoesNotChooseIt_data() {
    QTest::addColumn<bool>("trackSelect");
    QTest::newRow("by default") << false;
    QTest::newRow("track-select chosen") << true;
  }
  void pointerRestingOnALineDoesNotChooseIt() {
    QFETCH(bool, trackSelect);
    QByteArray config;
    {
      CWindow probe;  // a config.ini with its defaults, to add the choice to
      config = ReadRaw(probe.Path("config.ini"));
    }
    if (trackSelect) config += ToGbk(U("[界面]\r\n悬停选择=1\r\n"));
    CWindow w(5, config);
    w.ShowActive();
    w.ClickLine(1);
    QCOMPARE(w.List()->GetSelectionMark(), 1);
    w.dlg->m_sliderCh[0]->setValue(77);
    const QRect other = w.List()->visualRect(w.List()->model()->index(3, 2));
    QTest::mouseMove(w.List()->viewport(), other.center() - QPoint(0, other.height()));
    QTest::mouseMove(w.List()->viewport(), other.center());
    QTRY_COMPARE(w.List()->HoverRow(), 3);
    QTest::qWait(700);  // longer than a resting pointer takes to choose
    w.dlg->OnCommand(1039, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.ui.Texts(), QStringList());
    const int chosen = trackSelect ? 3 : 1;
    QList<int> expected{10, 11, 12, 13, 14};
    expected[chosen] = 77;
    QCOMPARE(FirstChannels(w.Db()), expected);
  }

  // Shift and Ctrl select several lines; the mark is the line last clicked.
  void shiftAndCtrlSelectSeveralLines() {
    CWindow w(6);
    w.ShowActive();
    w.ClickLine(1);
    w.ClickLine(3, Qt::ShiftModifier);
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(w.List()->GetSelectionMark(), 3);
    w.ClickLine(5, Qt::ControlModifier);
    QCOMPARE(w.List()->SelectedLines(), (std::vector<int>{1, 2, 3, 5}));
    QCOMPARE(w.List()->GetSelectionMark(), 5);
    // A click loads the line last clicked, as playback and 修改 expect.
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 15);
  }

  void copyTakesEverySelectedLine() {
    CWindow w(6);
    w.ShowActive();
    w.List()->SelectLines({1, 4}, 4);
    w.dlg->OnCommand(ID_EDIT_COPY_ROW, CPelmoraDlg::CmdSource::Menu);
    const ParsedRows rows = RowsFromText(QGuiApplication::clipboard()->text());
    QVERIFY2(rows.why.isEmpty(), qPrintable(rows.why));
    QCOMPARE(int(rows.rows.size()), 2);
    QCOMPARE(rows.rows[0].positions[0], 11);
    QCOMPARE(rows.rows[1].positions[0], 14);
    QCOMPARE(rows.rows[1].stepTime, 240);
  }

  // One question for all; one undo step puts every row back (rowids included).
  void deleteTakesEverySelectedLineInOneStep_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("confirmed") << int(IDOK);
    QTest::newRow("cancelled") << int(IDCANCEL);
  }
  void deleteTakesEverySelectedLineInOneStep() {
    QFETCH(int, answer);
    CWindow w(6);
    const QStringList before = StoredRows(w.Db());
    w.List()->SelectLines({0, 2, 3}, 2);
    w.ui.boxAnswers = {answer};
    w.dlg->OnCommand(1037, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kConfirmDeleteLines).arg(3)});
    if (answer != IDOK) {
      QCOMPARE(StoredRows(w.Db()), before);
      return;
    }
    QCOMPARE(FirstChannels(w.Db()), (QList<int>{11, 14, 15}));
    QCOMPARE(w.List()->GetItemCount(), 3);
    QCOMPARE(w.List()->ItemText(1, 2), QStringLiteral("14"));
    w.dlg->OnCommand(ID_EDIT_UNDO, CPelmoraDlg::CmdSource::Menu);
    QCOMPARE(StoredRows(w.Db()), before);
    QCOMPARE(w.List()->GetItemCount(), 6);
    w.dlg->OnCommand(ID_EDIT_REDO, CPelmoraDlg::CmdSource::Menu);
    QCOMPARE(FirstChannels(w.Db()), (QList<int>{11, 14, 15}));
  }

  // The selected lines move together, keeping their gaps, and stay selected;
  // at the edge nothing moves; one undo step takes the move back.
  void moveTakesEverySelectedLineInOneStep_data() {
    QTest::addColumn<int>("by");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("after");  // channel 1 of every row
    QTest::newRow("up, with a gap") << -1 << QList<int>{1, 2, 4} << QList<int>{11, 12, 10, 14, 13, 15};
    QTest::newRow("down, with a gap") << +1 << QList<int>{1, 3, 4} << QList<int>{10, 12, 11, 15, 13, 14};
    QTest::newRow("up, at the top") << -1 << QList<int>{0, 3} << QList<int>{10, 11, 12, 13, 14, 15};
    QTest::newRow("down, at the bottom") << +1 << QList<int>{2, 5} << QList<int>{10, 11, 12, 13, 14, 15};
  }
  void moveTakesEverySelectedLineInOneStep() {
    QFETCH(int, by);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, after);
    CWindow w(6);
    const QStringList before = StoredRows(w.Db());
    w.List()->SelectLines(std::vector<int>(selected.begin(), selected.end()), selected.last());
    w.dlg->OnCommand(by < 0 ? ID_EDIT_MOVE_UP : ID_EDIT_MOVE_DOWN, CPelmoraDlg::CmdSource::Menu);
    QCOMPARE(FirstChannels(w.Db()), after);
    const bool moved = after != QList<int>{10, 11, 12, 13, 14, 15};
    std::vector<int> now(selected.begin(), selected.end());
    if (moved)
      for (int& n : now) n += by;
    QCOMPARE(w.List()->SelectedLines(), now);
    QCOMPARE(w.List()->GetSelectionMark(), now.back());
    for (int n = 0; n < 6; ++n) QCOMPARE(w.List()->ItemText(n, 2).toInt(), after[n]);
    if (!moved) {
      QVERIFY(!w.dlg->MenuAction(ID_EDIT_UNDO)->isEnabled());
      return;
    }
    w.dlg->OnCommand(ID_EDIT_UNDO, CPelmoraDlg::CmdSource::Menu);
    QCOMPARE(StoredRows(w.Db()), before);
  }

  // A stopped medium is moved where the waveform is clicked (or Enter in the
  // jump field asks) and held there; "播放" goes on from that place.
  void seekingWhileStoppedHoldsTheMediumThere_data() {
    QTest::addColumn<bool>("fromWaveform");
    QTest::newRow("the waveform") << true;
    QTest::newRow("Enter in 跳到") << false;
  }
  void seekingWhileStoppedHoldsTheMediumThere() {
    QFETCH(bool, fromWaveform);
    CMediaWindow w;
    QVERIFY(w.dlg->m_bMediaStopped);
    if (fromWaveform) {
      w.dlg->m_timeline->View()->JumpTo(12340);
    } else {
      w.dlg->show();
      w.dlg->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
      w.dlg->Edit(1048)->setText(QStringLiteral("12340"));
      w.dlg->Edit(1048)->setFocus();
      QTest::keyClick(w.dlg->Edit(1048), Qt::Key_Return);
    }
    QVERIFY(!w.dlg->m_bMediaStopped);
    QVERIFY(w.dlg->m_bMediaPaused);
    QCOMPARE(w.fake->devices.size(), size_t(1));
    const CFakeMedia::Device& d = w.fake->devices.begin()->second;
    QCOMPARE(d.position, 12340);
    QVERIFY(d.mode == CFakeMedia::Mode::Paused);
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("12340 ms"));
    w.dlg->OnCommand(1112, CPelmoraDlg::CmdSource::Button);  // 播放
    QVERIFY(d.mode == CFakeMedia::Mode::Playing);
    QCOMPARE(d.position, 12340);
  }

  // Taps while the music is not playing are ignored, and the window says so.
  void tapsWithoutMusicAreIgnored() {
    CMediaWindow w;
    CTimelineWindow* t = w.dlg->m_timeline;
    const double bpm = t->BpmBox()->value();
    for (int i = 0; i < 4; ++i) t->Tap(1000 + 500 * i);
    QCOMPARE(t->BpmBox()->value(), bpm);
    QCOMPARE(t->InfoLabel()->text(), Str::T(Str::kTapIgnored));
    QVERIFY(w.ui.messages.isEmpty());
  }

  // T with a modifier (the Ctrl+T that opened the window) is no tap; T alone is.
  void onlyAPlainTTaps() {
    CMediaWindow w;
    CTimelineWindow* t = w.dlg->m_timeline;
    QWidget* lane = t->View()->findChild<CTimelineLane*>();
    QVERIFY(lane);
    const QString before = t->InfoLabel()->text();
    QTest::keyClick(lane, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(t->InfoLabel()->text(), before);
    QTest::keyClick(lane, Qt::Key_T);
    QCOMPARE(t->InfoLabel()->text(), Str::T(Str::kTapIgnored));
  }

  // After "断开" the device stays in the menu to be chosen again, and the
  // menu's own caption tells the state; "其他端口…" offers the devices used.
  void portMenuKeepsTheDeviceAfterDisconnecting() {
    CWindow w;
    const QString device = w.pty.SlavePath();
    const QString name = PortShortName(device);
    QMenu* menu = OpenedPortMenu(*w.dlg);
    QCOMPARE(menu->title(), Str::T(Str::kPortMenuConnected).arg(name));
    w.dlg->MenuAction(ID_PORT_DISCONNECT)->trigger();
    QCOMPARE(menu->title(), Str::T(Str::kPortMenuNotConnected));
    QList<QAction*> items = OpenedPortMenu(*w.dlg)->actions();
    QAction* kept = nullptr;
    for (QAction* a : items)
      if (a->text() == device) kept = a;
    QVERIFY(kept);
    QVERIFY(!kept->isChecked());
    // Choosing it connects again and sends there.
    kept->trigger();
    QCOMPARE(w.ui.Texts(), QStringList());
    QVERIFY(w.dlg->m_comm->GetPortOpen());
    QCOMPARE(menu->title(), Str::T(Str::kPortMenuConnected).arg(name));
    w.pty.Drain();
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.pty.Read().left(2), QByteArray::fromHex("020A"));

    QStringList offered;
    w.ui.onModal = [&](QDialog& d) {
      auto* dlg = qobject_cast<CPortPathDlg*>(&d);
      if (dlg && dlg->UsedList())
        for (int i = 0; i < dlg->UsedList()->count(); ++i) offered << dlg->UsedList()->item(i)->text();
      return int(IDCANCEL);
    };
    w.dlg->MenuAction(ID_PORT_DISCONNECT)->trigger();
    w.dlg->MenuAction(ID_PORT_OTHER)->trigger();
    QCOMPARE(offered, QStringList{device});
  }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
