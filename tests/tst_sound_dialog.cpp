// Motion from the sound in the window: the two buttons in the timeline's bar
// and the menu item; the mouth dialog on a real medium made with sox (tone
// bursts), its channel's closed and open positions from config.ini, its
// preview, and its result written into the rows as one step of 撤销/重做,
// the other channels keeping theirs; 检测节拍 on a click track offering its
// tempo for the grid.
#include "res/StringsSound.h"
#include "res/Templates.h"
#include "sound/MouthPreview.h"
#include "sound/SoundDialog.h"
#include "sound/SoundTools.h"
#include "support/FakeMedia.h"
#include "support/Requirement.h"
#include "support/SequenceFile.h"
#include "support/SoundMedia.h"
#include "support/Window.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
using Cmd = CPelmoraDlg::CmdSource;

// Rows of the given step times; channel 1 moving by 10 a row, every other at 125.
void MakeSequence(const QString& path, const QList<int>& stepTimes) {
  CreateSequenceDatabase(path);
  int i = 0;
  for (int t : stepTimes) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, t);
    g_recordset.SetFieldValue(kColTotalTime, 1000 * ++i);
    for (int k = 1; k <= 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k - 1, k == 1 ? 100 + 10 * i : 125);
    g_recordset.Update();
  }
  CloseSequenceDatabase();
}

struct CSoundWindow : CTestWindow {
  CFakeMedia* fake = nullptr;
  CSoundWindow() {
    options.mediaFactory = CFakeMedia::Factory(&fake);
    MakeSequence(DbPath(), {1000, 1000, 1000, 1000, 1000});
  }
  QString DbPath() const { return dir.filePath("data.mdb"); }
  CTimelineWindow* Timeline() const { return dlg->m_timeline; }
  CSoundTools* Tools() const { return Timeline()->findChild<CSoundTools*>(); }
  void ChooseMedium(const QString& path) {
    fake->lengths[path] = 5000;
    ui.fileAnswers.push_back({path});
    dlg->OnCommand(1113, Cmd::Button);
  }
};
}  // namespace

class TestSoundDialog : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(HaveSox(), "sox, which makes this test's sounds, is not installed: " + InstallTestPackagesHint());
  }

  void buttonsInTheTimelinesBarAndTheMenu() {
    CSoundWindow w;
    QVERIFY(w.Start());
    QAction* item = w.dlg->MenuAction(ID_SOUND_MOUTH);
    QVERIFY(item);
    QCOMPARE(item->text(), Str::T(Str::kMouthButton));
    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    QVERIFY(w.Tools());
    for (QPushButton* b : {w.Tools()->MouthButton(), w.Tools()->BeatsButton()}) {
      QVERIFY(w.Timeline()->isAncestorOf(b));
      QVERIFY(b->focusPolicy() & Qt::TabFocus);
      QVERIFY(!b->accessibleDescription().isEmpty());
    }
  }

  // The menu item opens the dialog on the medium; the jaw on channel 3 opens
  // with the bursts; applying writes rows in one step that undo takes back.
  void mouthWrittenAsOneUndoableStep() {
    CSoundWindow w;
    const QString medium = w.dir.filePath("voice.wav");
    QVERIFY(MakeBursts(medium, 5000, {{1000, 1500}, {2500, 3000}}, -50));
    QVERIFY(w.Start());
    w.ChooseMedium(medium);
    const QList<int> before3 = ColumnValues(w.DbPath(), U("通道3"));
    bool shown = false;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      dialog->ChannelBox()->setCurrentIndex(2);
      // Channel 3's 中位 and 最大极限 from config.ini's defaults.
      if (dialog->ClosedBox()->value() != 125 || dialog->OpenBox()->value() != 250) return 0;
      if (!dialog->Preview()) return 0;
      const MouthPass& pass = dialog->PreviewView()->Pass();
      shown = pass.channel == 2 && !pass.samples.empty() &&
              *std::max_element(pass.samples.begin(), pass.samples.end()) == 250.0;
      return dialog->Apply() ? 1 : 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QVERIFY(shown);
    const QList<int> after3 = ColumnValues(w.DbPath(), U("通道3"));
    QVERIFY(after3 != before3);
    QVERIFY(after3.contains(250));
    // Channel 5 keeps its path: it stood at 125 throughout.
    for (int v : ColumnValues(w.DbPath(), U("通道5"))) QCOMPARE(v, 125);
    for (int t : ColumnValues(w.DbPath(), U("时间"))) QVERIFY(t >= 120 && t <= 5000);
    w.dlg->OnCommand(ID_EDIT_UNDO, Cmd::Button);
    QCOMPARE(ColumnValues(w.DbPath(), U("通道3")), before3);
  }

  // The tempo found is offered; accepted, it is the grid.
  void beatsOfferedForTheGrid() {
    CSoundWindow w;
    const QString medium = w.dir.filePath("clicks.wav");
    QVERIFY(MakeClicks(medium, 120, 500, 20000));
    QVERIFY(w.Start());
    w.ChooseMedium(medium);
    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    w.ui.boxAnswers.push_back(1);
    w.Tools()->BeatsButton()->click();
    QVERIFY(!w.ui.Texts().isEmpty());
    QVERIFY2(std::abs(w.Timeline()->BpmBox()->value() - 120) <= 0.5, qPrintable(w.ui.Texts().join('|')));
    QVERIFY(std::abs(w.Timeline()->FirstBeatBox()->value() - 500) <= 10);
  }
};

QTEST_MAIN(TestSoundDialog)
#include "tst_sound_dialog.moc"
