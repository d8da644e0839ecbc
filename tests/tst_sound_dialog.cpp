// Motion from the sound in the window: the two buttons in the timeline's bar
// and the menu item; the mouth dialog on a real medium made with sox (tone
// bursts), its channel's closed and open positions from config.ini, its
// preview, the path it proposes drawn on the timeline's channel lanes until
// it is applied or dropped, and its result written into the rows as one step
// of 撤销/重做, the other channels keeping theirs; a long sound decoded while
// the dialog answers, and stopped; a medium the decoder cannot read said so
// as 检测节拍 says it, in the window's language; lip-sync files whose numbers
// run far past the medium, or that are too large, refused while the window
// answers and its memory stays small; 检测节拍 on a click track offering its
// tempo for the grid.
#include "res/StringsSound.h"
#include "res/Templates.h"
#include "sound/MediaLength.h"
#include "sound/MouthPreview.h"
#include "sound/SoundDialog.h"
#include "sound/SoundTools.h"
#include "support/FakeMedia.h"
#include "support/LineWatch.h"
#include "support/Requirement.h"
#include "support/Resident.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/SequenceRows.h"
#include "config/ChannelConfig.h"
#include "support/ShownTexts.h"
#include "support/SoundMedia.h"
#include "support/TimelineWindow.h"
#include "timeline/ChannelLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
using Cmd = CPelmoraDlg::CmdSource;

// Pixels of the proposal's colour in channel k's lane as the lanes draw it.
int ProposalPixels(CChannelLanes* lanes, int k) {
  const int top = lanes->LaneTop(k);
  if (top < 0) return 0;
  const QImage image = lanes->grab().toImage();
  int n = 0;
  for (int y = std::max(0, top); y < std::min(image.height(), top + lanes->LaneHeight()); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += std::abs(c.red() - kLanePreviewColour.red()) + std::abs(c.green() - kLanePreviewColour.green()) +
                       std::abs(c.blue() - kLanePreviewColour.blue()) <
                   40
               ? 1
               : 0;
    }
  return n;
}

// While alive, a timer on the window's thread notes the longest gap between
// its ticks and the most memory the process held.
struct CAnswerWatch {
  QTimer tick;
  QElapsedTimer since;
  qint64 longestGapMs = 0, peakKiB = 0;
  CAnswerWatch() {
    since.start();
    QObject::connect(&tick, &QTimer::timeout, [this] { Note(); });
    tick.start(10);
  }
  void Note() {
    longestGapMs = std::max(longestGapMs, since.restart());
    peakKiB = std::max(peakKiB, ResidentKiB());
  }
};

int HighestTarget(const std::vector<PathSegment>& path) {
  int high = -1;
  for (const PathSegment& s : path) high = std::max(high, s.target);
  return high;
}

// Five rows of 1 s; channel 1 moving by 10 a row, every other at 125.
struct CSoundWindow : CTimelineTestWindow {
  CSoundWindow() {
    MakeSequenceOf(
        DbPath(), {1000, 1000, 1000, 1000, 1000}, [](int i) { return 1000 * (i + 1); },
        [](int i, int k) { return k == 0 ? 100 + 10 * (i + 1) : 125; });
  }
  CSoundTools* Tools() const { return Timeline()->findChild<CSoundTools*>(); }
  CChannelLanes* Lanes() const { return View()->ChannelLanes(); }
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
    QList<int> rowsWhileShown;
    std::vector<PathSegment> proposed;
    bool shown = false;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      dialog->ChannelBox()->setCurrentIndex(2);
      // Channel 3's 中位 and 最大极限 from config.ini's defaults.
      if (dialog->ClosedBox()->value() != 125 || dialog->OpenBox()->value() != 250) return 0;
      dialog->Preview();  // the sound decodes first
      if (!QTest::qWaitFor([&] { return dialog->ResultShown(); }, 20000)) return 0;
      const MouthPass& pass = dialog->PreviewView()->Pass();
      shown = pass.channel == 2 && !pass.samples.empty() &&
              *std::max_element(pass.samples.begin(), pass.samples.end()) == 250.0;
      proposed = w.Lanes()->Preview().path;
      rowsWhileShown = ColumnValues(w.DbPath(), U("通道3"));
      return dialog->Apply() ? 1 : 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QVERIFY(shown);
    // Nothing was written while the proposal showed; applied, the lane draws
    // the path that was proposed, and the proposal is gone.
    QCOMPARE(rowsWhileShown, before3);
    QVERIFY(!w.Lanes()->Preview().Shown());
    w.Timeline()->Poll();
    QCOMPARE(w.Lanes()->Path(2).size(), proposed.size());
    for (size_t i = 0; i < proposed.size(); ++i) {
      QCOMPARE(w.Lanes()->Path(2)[i].endMs, proposed[i].endMs);
      QCOMPARE(w.Lanes()->Path(2)[i].target, proposed[i].target);
    }
    const QList<int> after3 = ColumnValues(w.DbPath(), U("通道3"));
    QVERIFY(after3 != before3);
    QVERIFY(after3.contains(250));
    // Channel 5 keeps its path: it stood at 125 throughout.
    for (int v : ColumnValues(w.DbPath(), U("通道5"))) QCOMPARE(v, 125);
    for (int t : ColumnValues(w.DbPath(), U("时间"))) QVERIFY(t >= 120 && t <= 5000);
    w.dlg->OnCommand(ID_EDIT_UNDO, Cmd::Button);
    QCOMPARE(ColumnValues(w.DbPath(), U("通道3")), before3);
  }

  // With a second board the mouth can be channel 20 (named 眉 in config.ini):
  // its choice lists every board's channels by name, the pass lands in
  // "ExtraChannels" (board 1's channels keep their poses) and one 撤销
  // gives the file back.
  void mouthOnAChannelOfBoard2() {
    CSoundWindow w;
    const QString medium = w.dir.filePath("voice.wav");
    QVERIFY(MakeBursts(medium, 5000, {{1000, 1500}, {2500, 3000}}, -50));
    const QString config = w.Path(QStringLiteral("config.ini"));
    QVERIFY(WriteDefaultConfig(config));
    // [板2]; [通道20] 名称=眉, 0..250, centre 125
    WriteRaw(config, ReadRaw(config) + "[\xB0\xE5" "2]\r\n[\xCD\xA8\xB5\xC0" "20]\r\n\xC3\xFB\xB3\xC6=\xC3\xBC\r\n"
                                       "\xD7\xEE\xD0\xA1\xBC\xAB\xCF\xDE=0\r\n\xD7\xEE\xB4\xF3\xBC\xAB\xCF\xDE=250\r\n"
                                       "\xD6\xD0\xCE\xBB=125\r\n");
    QVERIFY(w.Start());
    w.ChooseMedium(medium);
    const QStringList before = StoredRows(w.DbPath()) + ExtraChannelEntries(w.DbPath());
    const QList<int> before1 = ColumnValues(w.DbPath(), U("通道1"));
    int items = 0;
    QString item20;
    bool shown = false;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      items = dialog->ChannelBox()->count();
      item20 = dialog->ChannelBox()->itemText(19);
      dialog->ChannelBox()->setCurrentIndex(19);
      if (dialog->ClosedBox()->value() != 125 || dialog->OpenBox()->value() != 250) return 0;
      dialog->Preview();
      if (!QTest::qWaitFor([&] { return dialog->ResultShown(); }, 20000)) return 0;
      shown = dialog->PreviewView()->Pass().channel == 19 && HighestTarget(w.Lanes()->Preview().path) == 250;
      return dialog->Apply() ? 1 : 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QCOMPARE(items, 32);
    QCOMPARE(item20, Str::T(Str::kMouthChannelItem).arg(20).arg(U("眉")));
    QVERIFY(shown);
    const QStringList entries = ExtraChannelEntries(w.DbPath(), 125);
    QVERIFY2(entries.filter(QStringLiteral(":20=250")).size() > 0, qPrintable(entries.join(u' ')));
    QVERIFY2(entries.filter(QRegularExpression(QStringLiteral(":(1[7-9]|2[1-9]|3[0-2])="))).isEmpty(),
             qPrintable(entries.join(u' ')));  // the other channels of board 2 stay at their centres
    const QList<int> times = ColumnValues(w.DbPath(), U("时间"));
    const QList<int> after1 = ColumnValues(w.DbPath(), U("通道1"));
    qint64 end = 0;
    int old = 0;
    for (int i = 0; i < times.size(); ++i) {
      end += times[i];
      if (end % 1000 == 0) QCOMPARE(after1[i], before1[old++]);  // channel 1 at each old boundary as it was
    }
    QCOMPARE(old, 5);
    for (int v : ColumnValues(w.DbPath(), U("通道3"))) QCOMPARE(v, 125);
    w.dlg->OnCommand(ID_EDIT_UNDO, Cmd::Button);
    QCOMPARE(StoredRows(w.DbPath()) + ExtraChannelEntries(w.DbPath()), before);
  }

  // The proposal shows in channel 3's lane, shown for it though the operator
  // hid it, follows a changed setting, and leaves (the lane hidden again, the
  // kept settings as they were) when the dialog closes without applying.
  void proposalOnTheLaneUntilClosed() {
    CSoundWindow w;
    const QString medium = w.dir.filePath("voice.wav");
    QVERIFY(MakeBursts(medium, 5000, {{1000, 1500}, {2500, 3000}}, 0));
    QVERIFY(w.Start());
    w.ChooseMedium(medium);
    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    LaneSettings hidden = w.Lanes()->Settings();
    hidden.shown[2] = false;
    w.Lanes()->SetSettings(hidden);
    QCOMPARE(w.Lanes()->LaneTop(2), -1);
    const QList<int> before = ColumnValues(w.DbPath(), U("通道3"));
    int pixels = 0, openFirst = 0, openAfter = 0;
    bool laneShown = false;
    QList<int> rowsWhileShown;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      dialog->ChannelBox()->setCurrentIndex(2);
      dialog->Preview();
      if (!QTest::qWaitFor([&] { return dialog->ResultShown(); }, 20000)) return 0;
      laneShown = w.Lanes()->Preview().channel == 2 && w.Lanes()->LaneTop(2) >= 0;
      openFirst = HighestTarget(w.Lanes()->Preview().path);
      pixels = ProposalPixels(w.Lanes(), 2);
      dialog->OpenBox()->setValue(200);
      // (openAfter, checked below, tells whether it came in time.)
      (void)QTest::qWaitFor([&] { return HighestTarget(w.Lanes()->Preview().path) == 200; }, 5000);
      openAfter = HighestTarget(w.Lanes()->Preview().path);
      rowsWhileShown = ColumnValues(w.DbPath(), U("通道3"));
      dialog->reject();
      return 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QVERIFY(laneShown);
    QCOMPARE(openFirst, 250);
    QVERIFY(pixels > 20);
    QCOMPARE(openAfter, 200);
    QCOMPARE(rowsWhileShown, before);
    QVERIFY(!w.Lanes()->Preview().Shown());
    QCOMPARE(w.Lanes()->LaneTop(2), -1);
    QVERIFY(!w.Lanes()->Settings().shown[2]);
    QCOMPARE(ColumnValues(w.DbPath(), U("通道3")), before);
  }

  // A long sound decodes while the dialog answers, its progress shown;
  // stopped, nothing is left: no result, no proposal, no rows, no message.
  void decodingAnswersAndStops() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    "ffmpeg, which makes this test's long sound, is not installed: " + InstallTestPackagesHint());
    CSoundWindow w;
    const QString medium = w.dir.filePath("long.mp3");
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=22050", "-t", "900", "-ac", "1", "-c:a",
                    "libmp3lame", "-b:a", "32k", medium}));
    QVERIFY(w.Start());
    w.ChooseMedium(medium);
    const QList<int> before = ColumnValues(w.DbPath(), U("通道3"));
    const qsizetype messages = w.ui.messages.size();
    bool answered = false, busy = false, progressShown = false, stopped = false, nothingLeft = false;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      int ticks = 0;
      QTimer tick;
      connect(&tick, &QTimer::timeout, [&] { ++ticks; });
      tick.start(10);
      dialog->Apply();  // applies once decoded, unless stopped first
      QTest::qWait(100);
      busy = dialog->Decoding();
      answered = ticks >= 3;
      progressShown = dialog->ProgressBar()->isVisibleTo(dialog) && dialog->StopDecodingButton()->isVisibleTo(dialog);
      dialog->StopDecodingButton()->click();
      stopped = !dialog->Decoding() && !dialog->ProgressBar()->isVisibleTo(dialog);
      QTest::qWait(300);
      nothingLeft = !dialog->ResultShown() && dialog->PreviewView()->Pass().samples.empty() &&
                    !w.Lanes()->Preview().Shown() && dialog->result() == 0;
      dialog->reject();
      return 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QVERIFY(busy);
    QVERIFY(answered);
    QVERIFY(progressShown);
    QVERIFY(stopped);
    QVERIFY(nothingLeft);
    QCOMPARE(w.ui.messages.size(), messages);
    QCOMPARE(ColumnValues(w.DbPath(), U("通道3")), before);
  }

  // A medium the decoder cannot read: the dialog says why once the decoder
  // gives up, as 检测节拍 says it (the window's words before the decoder's),
  // and waits for nothing more.
  void undecodableMediumSaidSo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("english");
    QByteArray noise(64 * 1024, 0);
    QRandomGenerator random(32);
    for (char& c : noise) c = char(random.bounded(256));
    QByteArray riffText("RIFF\x40\x00\x00\x00WAVE", 12);
    for (int i = 0; i < 40; ++i) riffText += "These are words, not a sound. ";
    QTest::newRow("random mp3") << "noise.mp3" << noise << false;
    QTest::newRow("empty mp3") << "empty.mp3" << QByteArray() << false;
    QTest::newRow("RIFF head with text") << "text.wav" << riffText << false;
    QTest::newRow("random mp3, English") << "noise.mp3" << noise << true;
    QTest::newRow("RIFF head with text, English") << "text.wav" << riffText << true;
  }
  void undecodableMediumSaidSo() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, english);
    CLanguageScope language(english ? UiLanguage::English : UiLanguage::Chinese);
    CSoundWindow w;
    const QString medium = w.dir.filePath(name);
    WriteRaw(medium, bytes);
    QVERIFY(w.Start());
    w.ChooseMedium(medium);
    QString said, note;
    bool ended = false, settled = false, progressWhileSaid = true;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      const qsizetype before = w.ui.messages.size();
      // The decoding's progress and stop are gone while the box says why.
      w.ui.onMessageBox = [&](const QString&) {
        progressWhileSaid = dialog->ProgressBar()->isVisibleTo(dialog) || dialog->StopDecodingButton()->isVisibleTo(dialog);
      };
      dialog->Preview();
      ended = QTest::qWaitFor([&] { return w.ui.messages.size() > before; }, 20000);
      if (ended) said = w.ui.messages.last().text;
      // Nothing is decoded again on its own, nor said twice.
      QTest::qWait(500);
      settled = !dialog->Decoding() && !dialog->ProgressBar()->isVisibleTo(dialog) &&
                w.ui.messages.size() == before + 1 && !dialog->ResultShown();
      note = dialog->Note()->text();
      w.ui.onMessageBox = nullptr;
      dialog->reject();
      return 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QVERIFY2(ended, qPrintable(note));
    QVERIFY(settled);
    QVERIFY(!progressWhileSaid);
    QCOMPARE(note, said);
    // 检测节拍 on the same file.
    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    const qsizetype before = w.ui.messages.size();
    w.Tools()->BeatsButton()->click();
    QCOMPARE(w.ui.messages.size(), before + 1);
    QCOMPARE(said, w.ui.messages.last().text);
    // The window's words first, then the file; in English no Chinese at all.
    const QString notDecoded = Str::T(Str::kSoundNotDecoded), silent = Str::T(Str::kSoundSilentFile);
    QVERIFY2(said.startsWith(notDecoded.left(notDecoded.indexOf(QLatin1String("%1")))) ||
                 said.startsWith(silent.left(silent.indexOf(QLatin1String("%1")))),
             qPrintable(said));
    QVERIFY(said.contains(medium));
    QCOMPARE(HasChinese(said), !english);
  }

  // The medium's length, which bounds a lip-sync file, as the media framework
  // tells it; 0 for a file it cannot decode.
  void mediumLengthFound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lengthMs");
    QTest::newRow("wav, 5 s") << "voice.wav" << 5000;
    QTest::newRow("mp3, 7 s") << "voice.mp3" << 7000;
    QTest::newRow("text named .mp3") << "text.mp3" << 0;
    QTest::newRow("missing") << "missing.wav" << 0;
  }
  void mediumLengthFound() {
    QFETCH(QString, name);
    QFETCH(int, lengthMs);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name == "voice.wav") QVERIFY(MakeBursts(path, lengthMs, {{1000, 1500}}, 0));
    if (name == "voice.mp3") {
      PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                      "ffmpeg, which makes this test's mp3, is not installed: " + InstallTestPackagesHint());
      QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=22050", "-t", "7", "-ac", "1", "-c:a",
                      "libmp3lame", "-b:a", "32k", path}));
    }
    if (name == "text.mp3") WriteRaw(path, QByteArray(4000, 'x'));
    CMediaLength length;
    QSignalSpy known(&length, &CMediaLength::Known);
    length.Start(path);
    QVERIFY(length.Busy());
    QCOMPARE(known.count(), 0);  // told from the event loop
    QVERIFY(known.wait(10000));
    QVERIFY(length.Done() && !length.Busy());
    QCOMPARE(length.Path(), path);
    QVERIFY2(std::abs(length.LengthMs() - lengthMs) <= 60, qPrintable(QString::number(length.LengthMs())));
  }

  // A lip-sync file whose cue lies past the medium's end (a Papagayo frame of
  // ten million: 115 hours), or past the ceiling without a medium, or that
  // is larger than a lip-sync file is read: refused, naming the line or the
  // limit, while the window answers and its memory stays small.
  void lipSyncFileCannotFreezeTheWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("medium");
    QTest::addColumn<QString>("refusal");
    const QByteArray papagayo("MohoSwitch1\n1 rest\n10000000 AI\n");
    QTest::newRow("papagayo, frame 10,000,000, a medium of 5 s")
        << "far.dat" << papagayo << true
        << Str::T(Str::kCueLine).arg(3).arg(Str::T(Str::kCueAfterMedium).arg("416666.63", "5.00"));
    QTest::newRow("papagayo, frame 10,000,000, no medium")
        << "far.dat" << papagayo << false
        << Str::T(Str::kCueLine).arg(3).arg(Str::T(Str::kCueAfterCeiling).arg("416666.63", "3600.00"));
    // 2 MiB of good cues within the first 4 s.
    QByteArray rhubarb;
    while (rhubarb.size() < 2 * 1024 * 1024) rhubarb += "0.50\tA\n";
    rhubarb += "1.00\tD\n4.00\tX\n";
    QTest::newRow("rhubarb, 2 MiB")
        << "big.tsv" << rhubarb << true << QString();  // too large: the refusal names the file and the limit
  }
  void lipSyncFileCannotFreezeTheWindow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, medium);
    QFETCH(QString, refusal);
    CSoundWindow w;
    const QString file = w.dir.filePath(name);
    WriteRaw(file, bytes);
    QVERIFY(w.Start());
    if (medium) {
      const QString voice = w.dir.filePath("voice.wav");
      QVERIFY(MakeBursts(voice, 5000, {{1000, 1500}}, 0));
      w.ChooseMedium(voice);
    }
    const qint64 startKiB = ResidentKiB();
    QVERIFY(startKiB > 0);
    QString said;
    qint64 gapMs = -1, peakKiB = -1;
    bool shown = true;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      const qsizetype before = w.ui.messages.size();
      CAnswerWatch watch;
      dialog->CuesFileChoice()->setChecked(true);
      dialog->FileEdit()->setText(file);
      dialog->Preview();
      (void)QTest::qWaitFor([&] { return w.ui.messages.size() > before; }, 20000);
      watch.Note();
      gapMs = watch.longestGapMs;
      peakKiB = watch.peakKiB;
      if (w.ui.messages.size() > before) said = w.ui.messages.last().text;
      shown = dialog->ResultShown();
      dialog->reject();
      return 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QVERIFY2(gapMs >= 0 && gapMs < 1000, qPrintable(QString::number(gapMs)));
    QVERIFY2(peakKiB - startKiB < 200 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(peakKiB - startKiB)));
    QVERIFY(!shown);
    if (refusal.isEmpty()) refusal = Str::T(Str::kCueTooLarge).arg(file).arg(bytes.size() / 1024 + 1).arg(1024);
    QCOMPARE(said, refusal);
  }

  // A lip-sync file is read away from the window's thread, with the progress
  // and the stop of decoding; stopped, nothing is left and nothing is said.
  void lipSyncFileReadInTheBackgroundAndStopped() {
    CSoundWindow w;
    const QString file = w.dir.filePath("cues.tsv");
    WriteRaw(file, "0.00\tX\n0.50\tD\n1.00\tB\n1.50\tX\n");
    QVERIFY(w.Start());
    const qsizetype messages = w.ui.messages.size();
    bool working = false, stopped = false, readAgain = false;
    QString caption;
    w.ui.onModal = [&](QDialog& d) {
      auto* dialog = qobject_cast<CSoundDialog*>(&d);
      if (!dialog) return 0;
      dialog->CuesFileChoice()->setChecked(true);
      dialog->FileEdit()->setText(file);
      // Not read on the spot: the result follows from the event loop.
      working = !dialog->Preview() && dialog->Decoding() && dialog->ProgressBar()->isVisibleTo(dialog) &&
                dialog->StopDecodingButton()->isVisibleTo(dialog) && !dialog->ResultShown();
      caption = dialog->StopDecodingButton()->text();
      dialog->StopDecodingButton()->click();
      QTest::qWait(300);
      stopped = !dialog->Decoding() && !dialog->ResultShown() && dialog->PreviewView()->Pass().samples.empty() &&
                !w.Lanes()->Preview().Shown() && dialog->Note()->text() == Str::T(Str::kMouthReadingStopped);
      // Asked again, it reads the file through.
      dialog->Preview();
      readAgain = QTest::qWaitFor([&] { return dialog->ResultShown(); }, 5000) &&
                  *std::max_element(dialog->PreviewView()->Pass().samples.begin(),
                                    dialog->PreviewView()->Pass().samples.end()) > dialog->ClosedBox()->value();
      dialog->reject();
      return 0;
    };
    w.dlg->MenuAction(ID_SOUND_MOUTH)->trigger();
    QVERIFY(working);
    QCOMPARE(caption, Str::T(Str::kMouthStopReading));
    QVERIFY(stopped);
    QVERIFY(readAgain);
    QCOMPARE(w.ui.messages.size(), messages);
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
