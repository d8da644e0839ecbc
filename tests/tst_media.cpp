// The media player strip against a fake media layer: every transition of the
// player's state table with its captions, flags, position tick and commands;
// the open dialog; the position display; a length that arrives late.
#include "link/DialogTimers.h"
#include "res/Strings.h"
#include "support/FakeMedia.h"
#include "support/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {
// This file has a registered length in the fake, while kOther has none, so playing kOther sends an
// end of 0.
const QString kSong = QStringLiteral("/music/song.mp3");
const QString kOther = QStringLiteral("/music/other.avi");
// One slider step is 20 ms, so 100000 / 20 gives the maximum of 5000.
constexpr quint32 kSongMs = 100000;  // 100 s: the position slider runs 0..5000

// A window whose media layer is a fake, with one medium chosen by Open.
struct MediaWindow : CTestWindow {
  // Starts null and is filled through the address handed to Factory. The tests only borrow it and
  // never delete it.
  CFakeMedia* fake = nullptr;
  // The factory goes into options during construction, so it is in place before any test can call
  // Start.
  MediaWindow() { options.mediaFactory = CFakeMedia::Factory(&fake); }
  // Returns false when the window does not start or no fake was made, so callers wrap it in
  // QVERIFY before touching fake. Only kSong gets a length; any other path plays with length 0.
  bool StartAndOpen(const QString& path = kSong) {
    if (!Start() || !fake) return false;
    fake->lengths[kSong] = kSongMs;
    Open(path);
    return true;
  }
  // The answer must be queued before the command runs, because an empty queue counts as a
  // cancelled dialog. Choosing a file sends no media command while the player is idle; the device
  // is opened by the next play.
  void Open(const QString& path) {
    ui.fileAnswers.push_back({path});
    dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);
  }
  // P play/pause, S stop, J jump to 5000, O open the other file, T a position tick.
  void Run(const QString& actions) {
    // Letters without a case are skipped silently, so a mistyped action string shows up only as a
    // wrong result.
    for (QChar a : actions) {
      switch (a.toLatin1()) {
        case 'P': dlg->OnCommand(1112, CPelmoraDlg::CmdSource::Button); break;
        case 'S': dlg->OnCommand(1116, CPelmoraDlg::CmdSource::Button); break;
        case 'J':
          // The jump command takes its target from this edit field, so the text has to be set
          // first.
          dlg->Edit(1048)->setText(QStringLiteral("5000"));
          dlg->OnCommand(1114, CPelmoraDlg::CmdSource::Button);
          break;
        case 'O': Open(kOther); break;
        // Calls the handler directly, so a tick happens at once, without the event loop and even
        // when timer 4 is not running.
        case 'T': dlg->OnTimer(4); break;
      }
    }
  }
  QString Caption() const { return dlg->GetDlgItemText(1112); }
  bool Ticking() const { return dlg->m_timers->IsRunning(4); }
};
}  // namespace

// Each test builds its own window and fake, so no player state passes from one test to the next.
// Qt Test pairs a slot with the _data slot of the same name and runs it once per row.
class TestMedia : public QObject {
  Q_OBJECT
 private slots:
  void startsIdleWithPlayDisabled() {
    MediaWindow w;
    QVERIFY(w.Start());
    QVERIFY(!w.dlg->m_btnPlay->isEnabled());
    QCOMPARE(w.Caption(), Str::T(Str::kPlay));
    QCOMPARE(w.dlg->GetDlgItemText(1118), Str::T(Str::kNoMedia));
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("0 ms"));
    QVERIFY(w.dlg->m_bMediaStopped);
    QVERIFY(!w.dlg->m_bMediaPaused);
    QVERIFY(!w.dlg->m_bMediaOpened);
    QVERIFY(!w.Ticking());
  }

  void openTakesTheFirstFileAndPlaysNothing() {
    MediaWindow w;
    QVERIFY(w.Start());
    w.ui.fileAnswers.push_back({kSong, kOther});
    w.dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Menu);
    QCOMPARE(w.ui.fileDialogs.size(), 1);
    const FileDialogRequest& request = w.ui.fileDialogs.first();
    QVERIFY(!request.save);
    QVERIFY(request.allowMultiple);
    QCOMPARE(request.filter, Str::T(Str::kMediaFilter));
    QVERIFY(request.defaultExt.isEmpty());
    QVERIFY(request.initialPath.isEmpty());
    QVERIFY(w.dlg->m_btnPlay->isEnabled());
    QCOMPARE(w.dlg->m_strMediaPath, kSong);
    QCOMPARE(w.dlg->GetDlgItemText(1118), kSong);
    QVERIFY(w.dlg->m_bMediaOpened);
    // The empty log shows that choosing a file does not open a device yet.
    QVERIFY(w.fake->log.isEmpty());
  }

  void cancelledOpenChangesNothing() {
    MediaWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);  // no answer queued: cancelled
    QVERIFY(!w.dlg->m_btnPlay->isEnabled());
    QVERIFY(!w.dlg->m_bMediaOpened);
    QCOMPARE(w.dlg->GetDlgItemText(1118), Str::T(Str::kNoMedia));
  }

  // From a chosen file, a run of commands: the flags, caption, position tick
  // and the media commands sent.
  void stateTable_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("ticking");
    QTest::addColumn<QString>("commands");
    const QString play = Str::T(Str::kPlay), pause = Str::T(Str::kPause);
    // Log entries read "open path id" and "play id from to"; the fake numbers devices from 1, and
    // 0 stands for no device.
    const QString open1 = "open /music/song.mp3 1|play 1 0 100000";
    QTest::newRow("idle, play: playing") << "P" << false << false << pause << true << open1;
    QTest::newRow("playing, play: paused") << "PP" << false << true << play << true << open1 + "|pause 1";
    QTest::newRow("paused, play: playing") << "PPP" << false << false << pause << true
                                            << open1 + "|pause 1|resume 1";
    QTest::newRow("playing, stop: idle") << "PS" << true << false << play << false << open1 + "|close 1";
    QTest::newRow("paused, stop: idle") << "PPS" << true << false << play << false
                                         << open1 + "|pause 1|close 1";
    // Stop sends its close even when nothing was opened, and then the device id is still 0.
    QTest::newRow("idle, stop: idle") << "S" << true << false << play << false << "close 0";
    // The player keeps the old id after a stop, so a second stop closes device 1 again.
    QTest::newRow("idle after play, stop: idle") << "PSS" << true << false << play << false
                                                  << open1 + "|close 1|close 1";
    // Play after a stop opens the file anew, which gives device 2 and a start at 0.
    QTest::newRow("stop, play: from the start") << "PSP" << false << false << pause << true
                                                 << open1 + "|close 1|open /music/song.mp3 2|play 2 0 100000";
    // Open closes the running device but, unlike stop, leaves the position timer running.
    QTest::newRow("playing, open: idle, tick goes on") << "PO" << true << false << play << true
                                                        << open1 + "|close 1";
    QTest::newRow("paused, open: idle") << "PPO" << true << false << play << true
                                         << open1 + "|pause 1|close 1";
    // While the player is stopped, open sends no close, so the log stays empty.
    QTest::newRow("idle, open: idle") << "O" << true << false << play << false << "";
    QTest::newRow("open, play: the new file") << "POP" << false << false << pause << true
                                               << open1 + "|close 1|open /music/other.avi 2|play 2 0 0";
    // With no device open, the jump goes to device 0 with end 0. It sets the paused flag while the
    // stopped flag stays set, and the timer does not start.
    QTest::newRow("idle, jump: pending pause") << "J" << true << true << play << false << "play 0 5000 0|pause 0";
    // Play sees the stopped flag first and opens the file from 0, not from 5000. The paused flag
    // stays set, so the following play in the next row sends a resume.
    QTest::newRow("pending pause, play: paused flags, medium plays")
        << "JP" << false << true << pause << true << "play 0 5000 0|pause 0|" + open1;
    QTest::newRow("pending pause, play, play: resume") << "JPP" << false << false << pause << true
                                                        << "play 0 5000 0|pause 0|" + open1 + "|resume 1";
    // A jump is a play from the target to the stored end followed at once by a pause, so the
    // player ends up paused whether it was playing or paused before.
    QTest::newRow("playing, jump: paused") << "PJ" << false << true << play << true
                                            << open1 + "|play 1 5000 100000|pause 1";
    QTest::newRow("paused, jump: paused") << "PPJ" << false << true << play << true
                                           << open1 + "|pause 1|play 1 5000 100000|pause 1";
    QTest::newRow("jumped, play: resumes there") << "PJP" << false << false << pause << true
                                                  << open1 + "|play 1 5000 100000|pause 1|resume 1";
  }
  void stateTable() {
    QFETCH(QString, actions);
    QFETCH(bool, stopped);
    QFETCH(bool, paused);
    QFETCH(QString, caption);
    QFETCH(bool, ticking);
    QFETCH(QString, commands);
    MediaWindow w;
    QVERIFY(w.StartAndOpen());
    w.Run(actions);
    QCOMPARE(w.dlg->m_bMediaStopped, stopped);
    QCOMPARE(w.dlg->m_bMediaPaused, paused);
    QCOMPARE(w.Caption(), caption);
    QCOMPARE(w.Ticking(), ticking);
    // The tick period in milliseconds equals one slider step.
    if (ticking) QCOMPARE(w.dlg->m_timers->Period(4), 20);
    QCOMPARE(w.fake->log.join(u'|'), commands);
    QVERIFY(w.dlg->m_btnPlay->isEnabled());  // never disabled again once a file was chosen
  }

  void playSetsTheSliderRangeAndTheTickFollowsTheMedium() {
    MediaWindow w;
    QVERIFY(w.StartAndOpen());
    w.Run("P");
    QCOMPARE(w.dlg->m_sliderMedia->maximum(), 5000);
    QCOMPARE(w.dlg->m_sliderMedia->minimum(), 0);
    QCOMPARE(w.dlg->m_nMediaLength, kSongMs);
    QCOMPARE(w.dlg->m_nMediaTo, kSongMs);
    // The position is cut down to whole steps: 987 / 20 gives 49, and the label shows 49 * 20 =
    // 980 ms.
    w.fake->Advance(987);
    w.Run("T");
    QCOMPARE(w.dlg->m_nMediaPos, 49);
    QCOMPARE(w.dlg->m_sliderMedia->value(), 49);
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("980 ms"));
    // A thumb dragged by the operator goes back at the next tick; the medium does not move.
    w.dlg->m_sliderMedia->setValue(3000);
    w.Run("T");
    QCOMPARE(w.dlg->m_sliderMedia->value(), 49);
    QCOMPARE(w.fake->log.join(u'|'), "open /music/song.mp3 1|play 1 0 100000");
  }

  void stopAndOpenShowZero_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("ticking");
    QTest::newRow("stop") << "S" << false;
    QTest::newRow("open") << "O" << true;
  }
  void stopAndOpenShowZero() {
    QFETCH(QString, actions);
    QFETCH(bool, ticking);
    MediaWindow w;
    QVERIFY(w.StartAndOpen());
    w.Run("P");
    w.fake->Advance(4321);
    // The tick comes first so that the strip shows a position other than 0 before the action has
    // to reset it.
    w.Run("T" + actions);
    QCOMPARE(w.dlg->m_nMediaPos, 0);
    QCOMPARE(w.dlg->m_sliderMedia->value(), 0);
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("0 ms"));
    QCOMPARE(w.Ticking(), ticking);
    // A tick that goes on queries the closed device and shows 0.
    if (ticking) {
      w.Run("T");
      QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("0 ms"));
    }
  }

  void jumpShowsTheTargetAtTheNextTransfer() {
    MediaWindow w;
    QVERIFY(w.StartAndOpen());
    w.Run("PJ");
    // The text variable already holds the target before any tick; the label is checked only after
    // the next one.
    QCOMPARE(w.dlg->m_strMediaTime, QStringLiteral("5000 ms"));
    QCOMPARE(w.dlg->m_lJumpTo, 5000);
    QCOMPARE(w.fake->devices.at(1).position, 5000);
    QVERIFY(w.fake->devices.at(1).mode == CFakeMedia::Mode::Paused);
    w.Run("T");
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("5000 ms"));
    // 5000 / 20 gives step 250.
    QCOMPARE(w.dlg->m_sliderMedia->value(), 250);
  }

  // An mp3 without a length header: 0 at play start, the real length later.
  void lateLengthSetsRangeAndEnd() {
    MediaWindow w;
    QVERIFY(w.StartAndOpen(kOther));  // no length known for this one
    w.Run("P");
    QCOMPARE(w.dlg->m_sliderMedia->maximum(), 0);
    QCOMPARE(w.dlg->m_nMediaLength, 0u);
    // The announcement names device 1, the one the play above opened; the maximum becomes 61234 /
    // 20 = 3061, with the rest dropped.
    w.fake->AnnounceLength(1, 61234);
    QCOMPARE(w.dlg->m_sliderMedia->maximum(), 3061);
    QCOMPARE(w.dlg->m_nMediaLength, 61234u);
    QCOMPARE(w.dlg->m_nMediaTo, 61234u);
    w.fake->Advance(30000);
    w.Run("T");
    QCOMPARE(w.dlg->m_sliderMedia->value(), 1500);
    // A jump then plays to the length that arrived.
    w.Run("J");
    // The jump logs a play and then a pause, so the play is the last entry but one.
    QCOMPARE(w.fake->log.at(w.fake->log.size() - 2), QStringLiteral("play 1 5000 61234"));
  }

  // Stop has closed device 1 by the time its length arrives, so neither the range nor the stored
  // length may change.
  void lengthOfAClosedDeviceIsIgnored() {
    MediaWindow w;
    QVERIFY(w.StartAndOpen(kOther));
    w.Run("PS");
    w.fake->AnnounceLength(1, 61234);
    QCOMPARE(w.dlg->m_sliderMedia->maximum(), 0);
    QCOMPARE(w.dlg->m_nMediaLength, 0u);
  }

  // A file that cannot be opened still moves the player to Playing; every
  // later command goes to no device and every position reads 0.
  void unopenableFilePlaysNothing() {
    MediaWindow w;
    QVERIFY(w.Start());
    // The file has to be marked missing before play, since that is when the device is opened.
    w.fake->missing << kSong;
    w.Open(kSong);
    w.Run("PT");
    QVERIFY(!w.dlg->m_bMediaStopped);
    QCOMPARE(w.Caption(), Str::T(Str::kPause));
    QCOMPARE(w.dlg->m_sliderMedia->maximum(), 0);
    QCOMPARE(w.dlg->GetDlgItemText(1115), QStringLiteral("0 ms"));
    // The failed open returns id 0, and play is still sent to it with a length of 0.
    QCOMPARE(w.fake->log.join(u'|'), "open /music/song.mp3 0|play 0 0 0");
  }
};

QTEST_MAIN(TestMedia)
#include "tst_media.moc"
