// A loop range: the lines a range plays for a table of ranges; the range
// chosen on the timeline's ruler (a Shift drag, the L key), shown as a band,
// cleared with Escape or by closing the window, and kept nowhere; and
// automatic playback looping over it in a whole window, the board on a
// pseudo-terminal and a real medium made with ffmpeg going back with the rows
// at each wrap.
#include "app/PelmoraDlg.h"
#include "res/Templates.h"
#include "sequence/LoopRange.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/FakeMedia.h"
#include "support/Files.h"
#include "support/LineWatch.h"
#include "support/Requirement.h"
#include "support/SequenceFile.h"
#include "support/TimelineWindow.h"
#include "timeline/LoopRangeControl.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

using Cmd = CPelmoraDlg::CmdSource;
constexpr qint64 kMs = 1000000;

// Channel 1's position in each message, in order (-1: not a timed move, or
// channel 1 not in it); message k ends with the k-th end byte.
QList<int> Channel1Moves(const QByteArray& bytes) {
  QList<int> out;
  QList<QByteArray> messages = bytes.split(char(0xFF));
  messages.removeLast();  // what follows the last end byte
  for (const QByteArray& m : messages) {
    out << -1;
    if (m.size() < 2 || quint8(m[0]) != 2) continue;
    for (int i = 2; i + 1 < m.size();) {
      const int b = quint8(m[i]);
      const bool rated = b >= 201 && b <= 226;
      const int channel = quint8(m[i + (rated ? 1 : 0)]);
      if (channel == 0) out.last() = quint8(m[i + (rated ? 2 : 1)]);
      i += rated ? 3 : 2;
    }
  }
  return out;
}

// Row i: the given step time, channel 1 at 10 (i + 1), the others at 125.
struct LoopWindow : CTimelineTestWindow {
  explicit LoopWindow(const QList<int>& stepTimes) {
    MakeSequenceOf(
        DbPath(), stepTimes, [](int) { return 0; }, [](int i, int k) { return k == 0 ? 10 * (i + 1) : 125; });
  }
  CLoopRangeControl* Loop() const { return Timeline()->LoopControl(); }
  QWidget* Ruler() const { return View()->RulerLane(); }
  void DragOnRuler(double fromMs, double toMs, Qt::KeyboardModifiers mods) {
    const int y = Ruler()->height() / 2;
    QTest::mousePress(Ruler(), Qt::LeftButton, mods, QPoint(X(fromMs), y));
    QTest::mouseMove(Ruler(), QPoint(X((fromMs + toMs) / 2), y));
    QTest::mouseMove(Ruler(), QPoint(X(toMs), y));
    QTest::mouseRelease(Ruler(), Qt::LeftButton, mods, QPoint(X(toMs), y));
  }
};

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestLoopRange : public QObject {
  Q_OBJECT
 private slots:
  // Rows of 400 ms lie at 0, 400, 800, 1200 and end at 1600; rows whose step
  // time is off the 20 ms grid are as long as playback holds them.
  void linesOfARange_data() {
    QTest::addColumn<QList<int>>("stepTimes");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<int>("first");  // -1: no loop
    QTest::addColumn<int>("last");
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("endMs");
    const QList<int> even{400, 400, 400, 400};
    QTest::newRow("inside one row") << even << qint64(450) << qint64(750) << -1 << -1 << qint64(0) << qint64(0);
    QTest::newRow("across rows") << even << qint64(300) << qint64(1250) << 1 << 2 << qint64(400) << qint64(1200);
    QTest::newRow("on the rows' edges") << even << qint64(400) << qint64(1200) << 1 << 2 << qint64(400) << qint64(1200);
    QTest::newRow("one whole row") << even << qint64(790) << qint64(1210) << 2 << 2 << qint64(800) << qint64(1200);
    QTest::newRow("before the first row") << even << qint64(-300) << qint64(850) << 0 << 1 << qint64(0) << qint64(800);
    QTest::newRow("past the end") << even << qint64(1000) << qint64(9000) << 3 << 3 << qint64(1200) << qint64(1600);
    QTest::newRow("wholly past the end") << even << qint64(1700) << qint64(3000) << -1 << -1 << qint64(0) << qint64(0);
    QTest::newRow("empty") << even << qint64(800) << qint64(800) << -1 << -1 << qint64(0) << qint64(0);
    QTest::newRow("no rows") << QList<int>{} << qint64(0) << qint64(5000) << -1 << -1 << qint64(0) << qint64(0);
    QTest::newRow("off the 20 ms grid") << QList<int>{130, 250, 10, 400} << qint64(100) << qint64(380) << 1 << 2
                                        << qint64(120) << qint64(380);
  }
  void linesOfARange() {
    QFETCH(QList<int>, stepTimes);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(qint64, startMs);
    QFETCH(qint64, endMs);
    const LoopLines lines = LinesInRange(std::vector<int>(stepTimes.begin(), stepTimes.end()), LoopRange{from, to});
    QCOMPARE(lines.first, first);
    QCOMPARE(lines.last, last);
    if (first < 0) return;
    QCOMPARE(lines.startMs, startMs);
    QCOMPARE(lines.endMs, endMs);
  }

  // A Shift drag on the ruler chooses the range (right to left as well); a
  // plain click moves the media as before. The band names the rows it plays
  // and says where it ends; Escape clears it, the L key sets it to the
  // selected row; closing the window clears it; neither config.ini nor the
  // sequence file changes.
  void chosenOnTheRulerShownAndClearedKeptNowhere() {
    LoopWindow w({400, 400, 400, 400});
    QVERIFY(w.OpenTimeline());
    w.Timeline()->View()->SetScale(TimelineScale{5, 0});
    const QByteArray config = FileBytes(w.dlg->m_strConfigPath);
    const QStringList rows = StoredRows(w.Path("data.mdb"));

    w.DragOnRuler(1250, 300, Qt::ShiftModifier);
    QCOMPARE(w.dlg->m_playback->LoopRangeSet().has_value(), true);
    const LoopRange chosen = *w.dlg->m_playback->LoopRangeSet();
    QVERIFY2(qAbs(chosen.fromMs - 300) <= 5 && qAbs(chosen.toMs - 1250) <= 5,
             qPrintable(QStringLiteral("%1..%2").arg(chosen.fromMs).arg(chosen.toMs)));
    QVERIFY(w.Loop()->Band()->isVisible());
    QVERIFY(!w.Loop()->Band()->accessibleName().isEmpty());
    const QString words = w.Loop()->Band()->accessibleDescription();
    QVERIFY2(words.contains(QStringLiteral("第2行到第3行")) && words.contains(QStringLiteral("1.20")), qPrintable(words));
    QCOMPARE(w.Loop()->Band()->toolTip(), words);
    // Pointing at the band on the ruler shows the same words.
    const QPoint at(w.X(1000), 2);
    QHelpEvent help(QEvent::ToolTip, at, w.Ruler()->mapToGlobal(at));
    QApplication::sendEvent(w.Ruler(), &help);
    QCOMPARE(QToolTip::text(), words);
    QVERIFY(w.Loop()->ClearButton()->isEnabled());

    // The band is drawn over the rows it plays, not beside them.
    const QImage ruler = w.Ruler()->grab().toImage();
    const QColor inside = ruler.pixelColor(w.X(1000), 2), outside = ruler.pixelColor(w.X(1400), 2);
    QVERIFY2(inside != outside, qPrintable(inside.name() + QStringLiteral(" ") + outside.name()));

    QTest::keyClick(w.Timeline(), Qt::Key_Escape);
    QVERIFY(!w.dlg->m_playback->LoopRangeSet());
    QVERIFY(!w.Loop()->Band()->isVisible());
    QVERIFY(w.Timeline()->isVisible());  // Escape cleared the range; the window stays

    // A plain click on the ruler sets no range.
    QTest::mouseClick(w.Ruler(), Qt::LeftButton, Qt::NoModifier, QPoint(w.X(900), w.Ruler()->height() / 2));
    QVERIFY(!w.dlg->m_playback->LoopRangeSet());

    w.dlg->m_listRecords->SetSelectionMark(2);
    w.Timeline()->SelectionChanged();
    QTest::keyClick(w.Timeline(), Qt::Key_L);
    QVERIFY(w.dlg->m_playback->LoopRangeSet() == (LoopRange{800, 1200}));

    w.Loop()->ClearButton()->click();
    QVERIFY(!w.dlg->m_playback->LoopRangeSet());
    QCOMPARE(FileBytes(w.dlg->m_strConfigPath), config);
    QCOMPARE(StoredRows(w.Path("data.mdb")), rows);

    // Closing the window clears the range; one set when the program ends goes with it.
    w.Loop()->Set(LoopRange{0, 800});
    QVERIFY(w.dlg->m_playback->LoopRangeSet());
    w.Timeline()->close();
    QVERIFY(!w.dlg->m_playback->LoopRangeSet());
    w.Timeline()->ShowBeside();
    w.Loop()->Set(LoopRange{0, 800});
  }

  // Five rows of 400 ms over an 8 s tone; the range 300..1250 plays rows 2
  // and 3 (channel 1 at 20 and 30), from row 2 though row 5 is selected.
  // At the board the rows come in the range's order, again and again, none
  // from outside it; the music starts at row 2's place (400 ms) and goes
  // back there at each wrap, within 40 ms of row 2's end byte reaching the
  // board.
  void loopsRowsAndARealMediumTogether() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's medium, is not installed: ") +
                        InstallTestPackagesHint());
    LoopWindow w({400, 400, 400, 400, 400});
    w.options.mediaFactory = nullptr;  // the real player
    QVERIFY(w.Start());
    const QString song = w.Path("song.mp3");
    QVERIFY(MakeToneMp3(song, 8));
    w.ui.fileAnswers.push_back({song});
    w.dlg->OnCommand(1113, Cmd::Button);
    w.dlg->m_playback->SetLoopRange(LoopRange{300, 1250});
    w.dlg->m_listRecords->SetSelectionMark(4);
    w.pty.Drain();
    CLineWatch line(w.pty.MasterFd(), 9600);
    CMediaStartWatch music;
    auto position = [&w]() -> qint64 {
      return w.dlg->m_wMediaDevice ? qint64(w.dlg->m_media->StatusPosition(w.dlg->m_wMediaDevice)) : -1;
    };
    w.dlg->OnCommand(1041, Cmd::Button);
    // Until the music went back four times.
    int wraps = 0;
    music.Sample(position, [&] {
      const auto& s = music.Samples();
      if (s.size() >= 2 && s[s.size() - 1].second + 200 < s[s.size() - 2].second) ++wraps;
      return wraps >= 4 && s.back().second > 700;
    }, 9000);
    w.dlg->OnCommand(1041, Cmd::Button);
    line.Stop();
    QVERIFY2(wraps >= 4, qPrintable(QStringLiteral("the music went back %1 times").arg(wraps)));

    const QList<int> moves = Channel1Moves(line.Data());
    QVERIFY2(moves.size() >= 8, qPrintable(QString::number(moves.size())));
    for (int i = 0; i < moves.size(); ++i)
      QVERIFY2(moves[i] == (i % 2 == 0 ? 20 : 30), qPrintable(QStringLiteral("move %1 at %2").arg(i).arg(moves[i])));

    // Each start of the music at 400 ms (the first and one after each
    // wrap), against the end byte of the row 2 nearest to it.
    const std::vector<qint64> ends = line.EndsNs();
    const auto& samples = music.Samples();
    // (The first from just before the first row: the medium moved a little
    // before it, silenced, to learn how long it takes to start.)
    std::vector<qint64> afters{ends.empty() ? 0 : ends.front() - 5 * kMs};
    for (size_t i = 1; i < samples.size(); ++i)
      if (samples[i].second + 200 < samples[i - 1].second) afters.push_back(samples[i - 1].first);
    int measured = 0;
    for (qint64 after : afters) {
      const qint64 start = music.StartNs(400, 300, after);
      if (start < 0) continue;  // stopped before the music got that far
      double nearest = 1e9;
      for (int i = 0; i < moves.size() && i < int(ends.size()); ++i)
        if (moves[i] == 20) nearest = std::min(nearest, qAbs(start - ends[size_t(i)]) / double(kMs));
      qInfo("music at 400 ms %.1f ms from row 2's end byte", nearest);
      QVERIFY2(nearest <= 40, qPrintable(QStringLiteral("%1 ms from row 2's end byte").arg(nearest)));
      ++measured;
    }
    QVERIFY2(measured >= 4, qPrintable(QString::number(measured)));
  }
};

QTEST_MAIN(TestLoopRange)
#include "tst_loop_range.moc"
