// The virtual board's window, offscreen, on a clock the test moves.
#include "res/Strings.h"
#include "res/StringsBoard.h"
#include "support/CaptionFit.h"
#include "support/ScriptedUi.h"
#include "support/ShownTexts.h"
#include "tools/vboard/BoardWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// The members are built in this order and need it: the session's clock lambda reads now through
// the captured this, and the window takes the finished session. The captured pointer also means a
// Fixture has to stay where it was built. No line rate is set, so a message acts within Receive.
struct Fixture {
  qint64 now = 3000;
  CBoardSession session{[this] { return now; }};
  CBoardWindow window{session};

  // The gauges' values, checked against the numbers shown under them.
  QList<int> Gauges() const {
    QList<int> v;
    for (int i = 0; i < kBoardChannels; ++i) {
      v << window.Gauge(i)->value();
      // A label that disagrees with its gauge turns the entry into -1, which lies outside the
      // gauges' range of 0 to 250, so a comparison with expected positions fails at that channel.
      if (window.ValueLabel(i)->text() != QString::number(v.last())) v.last() = -1;
    }
    return v;
  }
  QStringList Rates() const {
    QStringList v;
    for (int i = 0; i < kBoardChannels; ++i) v << window.RateLabel(i)->text();
    return v;
  }
  // Compares the whole caption, including the mnemonic's ampersand, so callers pass the same
  // Str::T text the window uses. Gives nullptr when no button has it.
  QPushButton* Button(const QString& text) const {
    for (QPushButton* b : window.findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
};

QList<int> All(int v) { return QList<int>(kBoardChannels, v); }
// Works on its own copy of the list, so calls can be nested to change several channels. The
// channel counts from 1, while Gauge, ValueLabel and RateLabel count from 0.
QList<int> With(QList<int> list, int channel, int value) {
  list[channel - 1] = value;
  return list;
}
}  // namespace

class TestVboardWindow : public QObject {
  Q_OBJECT
 private slots:
  void gaugesFollowTheBoard();
  void namedAndReachable();
  void playsAFileChosenInTheDialog();
  void cancelledDialogPlaysNothing();
  void stopButtonStopsPlay();
  void barsShowTheirNumbersAfterAFile();
  void speaksTheProgramsLanguage_data();
  void speaksTheProgramsLanguage();
};

void TestVboardWindow::gaugesFollowTheBoard() {
  Fixture f;
  f.window.Refresh();
  QCOMPARE(f.Gauges(), All(125));
  QCOMPARE(f.Rates(), QStringList(kBoardChannels, "-"));

  // 02 starts a timed move and 32 is its duration, 50 steps of 20 ms. Then come triples of rate
  // code, channel from 0 and position: C9 00 82 sends ch1 to 130 with code 201. FF ends the
  // message.
  f.session.Receive(H("0232C90082DC0419D00FFAFF"));
  f.now += 500;
  f.window.Refresh();
  // Halfway from 125: ch1 is at 127.5 and shows 128, ch5 is at 75, ch16 is at 187.5 and shows 188.
  // Halves round up here.
  QCOMPARE(f.Gauges(), With(With(With(All(125), 1, 128), 5, 75), 16, 188));
  QStringList rates(kBoardChannels, "-");
  rates[0] = "201";
  rates[4] = "220";
  rates[15] = "208";
  QCOMPARE(f.Rates(), rates);

  f.now += 500;
  // Two messages in one write. The first has no code byte before its channel: 06 is 120 ms, 01 is
  // ch2, 19 is 25. The clock stands still afterwards, so ch2 still shows 125 while the direct move
  // of ch7 is already complete.
  f.session.Receive(H("02060119FF01065AFF"));  // ch2 fast, without code; ch7 at once
  f.window.Refresh();
  QList<int> expected = With(With(With(All(125), 1, 130), 5, 25), 16, 250);
  QCOMPARE(f.Gauges(), With(expected, 7, 90));  // ch2 only starting
  // Differs from "-", which stands for a channel that has had no timed move yet.
  rates[1] = Str::T(Str::kBoardNoRateCode);  // no code carried
  QCOMPARE(f.Rates(), rates);
  f.now += 120;
  f.window.Refresh();
  QCOMPARE(f.window.Gauge(1)->value(), 25);

  const QString log = f.window.LogView()->toPlainText();
  QVERIFY(log.contains("timed move 50 (1000 ms): ch1 -> 130 rate 201"));
  QVERIFY(log.contains("direct ch7 -> 90 [01 06 5A FF]"));
}

void TestVboardWindow::namedAndReachable() {
  Fixture f;
  QSet<QString> names;
  for (int i = 0; i < kBoardChannels; ++i) {
    QCOMPARE(f.window.Gauge(i)->accessibleName(), Str::T(Str::kBoardGaugeName).arg(i + 1));
    QCOMPARE(f.window.Gauge(i)->minimum(), 0);
    QCOMPARE(f.window.Gauge(i)->maximum(), 250);
    names << f.window.Gauge(i)->accessibleName() << f.window.RateLabel(i)->accessibleName();
  }
  // A set drops duplicates, so the full count proves that no two gauges or rate labels share a
  // name.
  QCOMPARE(names.size(), 2 * kBoardChannels);
  QCOMPARE(f.window.LogView()->accessibleName(), Str::T(Str::kBoardLogName));
  QList<QAbstractButton*> buttons;
  for (QPushButton* b : f.window.findChildren<QPushButton*>()) buttons << b;
  // The check box is not a QPushButton, so the search above misses it. With it the count is three
  // push buttons and one box.
  buttons << f.window.OnceBox();
  QCOMPARE(buttons.size(), 4);
  for (QAbstractButton* b : buttons) {
    QVERIFY2(b->focusPolicy() & Qt::TabFocus, qPrintable(b->text()));
    QVERIFY2(b->text().contains('&'), qPrintable(b->text()));  // a mnemonic
  }
  QVERIFY(f.window.LogView()->focusPolicy() & Qt::TabFocus);
  QStringList shortcuts;
  for (QAction* menu : f.window.menuBar()->actions())
    for (QAction* a : menu->menu()->actions())
      if (!a->isSeparator()) shortcuts << a->shortcut().toString();
  QVERIFY(shortcuts.contains(QKeySequence(QKeySequence::Open).toString()));
  // An action without a shortcut adds an empty string to the list, which this line catches.
  QVERIFY(!shortcuts.contains(QString()));
}

void TestVboardWindow::playsAFileChosenInTheDialog() {
  QTemporaryDir dir;
  QFile bin(dir.filePath("data_H.bin")), text(dir.filePath("data_D.txt"));
  QVERIFY(bin.open(QIODevice::WriteOnly) && text.open(QIODevice::WriteOnly));
  bin.write(H("0032C90082FF19DB0164FF19FFFE"));
  // The same records in decimal, without the leading 00 of the binary file. The log must report
  // that the two agree.
  text.write("50,201,0,130,255,25,219,1,100,255,25,255,254");
  // Closing flushes the bytes to disk before the window reads the files.
  bin.close();
  text.close();

  Fixture f;
  f.session.Receive(H("010832FF"));  // ch9 at 50 before the file plays
  CScriptedUi ui;
  ui.fileAnswers.push_back({bin.fileName()});
  f.window.OnceBox()->setChecked(true);
  f.Button(Str::T(Str::kBoardOpen))->click();
  QCOMPARE(ui.fileDialogs.size(), 1);
  QVERIFY(!ui.fileDialogs[0].save);
  QVERIFY(ui.fileDialogs[0].filter.contains("*.bin"));
  // Starting a file puts the channels back at 125, so ch9 loses the 50 it was sent to.
  QCOMPARE(f.window.Gauge(8)->value(), 125);

  // Record 1 lasts 1000 ms, so this is 250 ms into the 500 ms of record 2, with ch2 halfway from
  // 125 to 100. The test never calls Tick: Refresh itself has to carry play into the next record.
  f.now += 1250;
  f.window.Refresh();
  QCOMPARE(f.window.Gauge(0)->value(), 130);
  QCOMPARE(f.window.Gauge(1)->value(), 113);  // 112.5
  QCOMPARE(f.window.RateLabel(1)->text(), QStringLiteral("219"));
  f.now += 750;
  f.window.Refresh();
  QCOMPARE(f.window.Gauge(1)->value(), 100);
  QVERIFY(!f.session.Playing());
  const QString log = f.window.LogView()->toPlainText();
  QVERIFY(log.contains(QStringLiteral("playing %1 (3 records), once").arg(bin.fileName())));
  QVERIFY(log.contains(QStringLiteral("%1 agrees").arg(text.fileName())));
  QVERIFY(log.contains("play 3/3"));
  QVERIFY(log.contains("play finished"));
}

void TestVboardWindow::cancelledDialogPlaysNothing() {
  Fixture f;
  CScriptedUi ui;  // no answer: cancelled
  const QString before = f.window.LogView()->toPlainText();
  f.window.OnOpenDataFile();
  QCOMPARE(ui.fileDialogs.size(), 1);
  QVERIFY(!f.session.Playing());
  QCOMPARE(f.window.LogView()->toPlainText(), before);
}

void TestVboardWindow::stopButtonStopsPlay() {
  QTemporaryDir dir;
  QFile bin(dir.filePath("loop_H.bin"));
  QVERIFY(bin.open(QIODevice::WriteOnly));
  bin.write(H("000AC90082FF0AD60064FFFE"));  // ch1 up to 130, down to 100, 200 ms each
  bin.close();
  Fixture f;
  // The flag here means play once, the opposite sense to the loop flag of CBoardSession::Play, so
  // false repeats the file and leaves the box unchecked.
  f.window.PlayFile(bin.fileName(), false);
  QVERIFY(!f.window.OnceBox()->isChecked());
  // One pass takes 400 ms. Two passes end at 800 ms and record 1 of the third at 1000 ms, so ch1
  // stands at 130 just as record 2 starts.
  f.now += 1000;
  f.window.Refresh();
  QVERIFY(f.session.Playing());
  QVERIFY(f.window.LogView()->toPlainText().contains("play 2/2, pass 3"));  // at 1000 ms, from 130
  QCOMPARE(f.window.Gauge(0)->value(), 130);
  f.Button(Str::T(Str::kBoardStop))->click();
  QVERIFY(!f.session.Playing());
  // The move under way ends where it was going; no record follows it.
  f.now += 200;
  f.window.Refresh();
  QCOMPARE(f.window.Gauge(0)->value(), 100);
  f.now += 1000;
  f.window.Refresh();
  QCOMPARE(f.window.Gauge(0)->value(), 100);
  // Pass 4 would have started at 1200 ms, when the last move ended, and the clock is now well
  // beyond that.
  QVERIFY(!f.window.LogView()->toPlainText().contains("pass 4"));
  QVERIFY(f.window.LogView()->toPlainText().contains("play stopped"));
}

// What the screen shows of each gauge is what a gauge at its number looks
// like: a file moving channels 3 and 5 up to 200 and back to 125, each over
// a second, the window refreshed at its own rate (each step too small to
// redraw a gauge by itself), looked at after each move.
void TestVboardWindow::barsShowTheirNumbersAfterAFile() {
  QTemporaryDir dir;
  QFile bin(dir.filePath("data_H.bin"));
  QVERIFY(bin.open(QIODevice::WriteOnly));
  bin.write(H("00" "32C902C8C904C8FF" "32C9027DC9047DFF" "FE"));  // 1 s up to 200, 1 s back to 125
  bin.close();
  Fixture f;
  f.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f.window));
  f.window.PlayFile(bin.fileName(), true);
  auto shownMatch = [&f](int i) {
    QProgressBar* g = f.window.Gauge(i);
    QProgressBar fresh;  // a gauge like it, drawn afresh at the number shown under it
    fresh.setOrientation(Qt::Vertical);
    fresh.setRange(g->minimum(), g->maximum());
    fresh.setTextVisible(false);
    fresh.resize(g->size());
    fresh.setValue(f.window.ValueLabel(i)->text().toInt());
    const QImage want = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Takes the pixels already on the screen. Grabbing the gauge itself would paint it anew and
    // hide a bar that had not been redrawn.
    const QPixmap screen = f.window.screen()->grabWindow(f.window.winId());
    const QRect at(g->mapTo(&f.window, QPoint(0, 0)), g->size());
    return screen.copy(at).toImage().convertToFormat(QImage::Format_RGB32) == want;
  };
  auto runTo = [&f](qint64 ms) {
    while (f.now < ms) {
      // The last step is cut to end exactly at ms, so the positions checked afterwards don't
      // depend on the refresh interval.
      f.now = qMin(f.now + CBoardWindow::kRefreshMs, ms);
      f.window.Refresh();
      QCoreApplication::processEvents();
    }
    // Real time for pending repaints to reach the screen; the board's clock does not move.
    QTest::qWait(50);
  };
  const qint64 start = f.now;
  runTo(start + 1000);
  QCOMPARE(f.Gauges(), With(With(All(125), 3, 200), 5, 200));
  // Gauge 1 never moves and serves as the comparison for the two that do.
  for (int i : {0, 2, 4}) QVERIFY2(shownMatch(i), qPrintable(QStringLiteral("gauge %1 at 200").arg(i + 1)));
  runTo(start + 2100);
  QCOMPARE(f.Gauges(), All(125));
  for (int i : {0, 2, 4}) QVERIFY2(shownMatch(i), qPrintable(QStringLiteral("gauge %1 back at 125").arg(i + 1)));
}

QTEST_MAIN(TestVboardWindow)

void TestVboardWindow::speaksTheProgramsLanguage_data() {
  QTest::addColumn<bool>("english");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("noCode");
  QTest::newRow("Chinese") << false << QString::fromUtf8("Pelmora 虚拟舵机板") << QString::fromUtf8("无");
  QTest::newRow("English") << true << QStringLiteral("Pelmora virtual board") << QStringLiteral("none");
}

// Its captions, menus, tooltips and accessible names in the language the
// program runs in, none cut short; its log stays the board's record.
void TestVboardWindow::speaksTheProgramsLanguage() {
  QFETCH(bool, english);
  QFETCH(QString, title);
  QFETCH(QString, noCode);
  // Set before the fixture, so the window is built in this language, and still in force when the
  // window is destroyed.
  CLanguageScope language(english ? UiLanguage::English : UiLanguage::Chinese);
  Fixture f;
  f.window.SetLineInfo(QStringLiteral("/dev/pts/9, ") + Str::T(Str::kBoardBaud).arg(9600));
  f.session.Receive(H("02320419FF"));  // channel 5 to 25, with no rate code
  f.window.Refresh();
  f.window.resize(1000, 600);
  f.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f.window));
  QCOMPARE(f.window.windowTitle(), title);
  QCOMPARE(f.Rates()[4], noCode);
  if (english) {
    const QStringList chinese = ChineseShown(&f.window);
    QVERIFY2(chinese.isEmpty(), chinese.join(u'\n').toUtf8().constData());
  }
  // Compared as joined text so that a failure prints the captions that were cut.
  QCOMPARE(CaptionsCutShort(&f.window).join(u'\n'), QString());
}

#include "tst_vboard_window.moc"
