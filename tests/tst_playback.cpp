// Sequence playback in the window, with the board on a real pseudo-terminal:
// the order rows go out in, their bytes and timing (each row early by its line
// time, the music with the board's first move, the window's thread blocked
// with and without music), previous and next, stopping, the medium prepared
// and toggled, playing from any line in step with the music, playing once,
// live control turned off, the interval field with its slider and the
// recommended angle differences.
#include "link/DialogTimers.h"
#include "link/LineTime.h"
#include "res/Strings.h"
#include "res/StringsRecord.h"
#include "res/Templates.h"
#include "sequence/PlaySchedule.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/FakeMedia.h"
#include "support/LineWatch.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QAction>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <QElapsedTimer>
#include <QThread>
#include <thread>

namespace {

using Cmd = CPelmoraDlg::CmdSource;

// One timed move message: its duration and its items, channel index -> position.
struct Move {
  int duration = -1;
  std::map<int, int> items;
};

// Splits the bytes at each 255 and reads the timed move messages.
QList<Move> Moves(const QByteArray& bytes) {
  QList<Move> out;
  for (const QByteArray& m : bytes.split(char(0xFF))) {
    if (m.size() < 2 || quint8(m[0]) != 2) continue;
    Move move;
    move.duration = quint8(m[1]);
    for (int i = 2; i + 1 < m.size();) {
      const int b = quint8(m[i]);
      if (b >= 201 && b <= 226) {  // rate code, channel, position
        move.items[quint8(m[i + 1])] = quint8(m[i + 2]);
        i += 3;
      } else {  // channel, position
        move.items[b] = quint8(m[i + 1]);
        i += 2;
      }
    }
    out << move;
  }
  return out;
}

Pose PoseWith(int ch1) {
  Pose p;
  p.fill(125);
  p[0] = ch1;
  return p;
}

Pose Uniform(int v) {
  Pose p;
  p.fill(v);
  return p;
}

constexpr qint64 kMs = 1000000;

struct PlayWindow : CTestWindow {
  CFakeMedia* fake = nullptr;
  std::mutex mutex;
  QList<WrittenRow> rows;  // every row as it went out (written on the engine's thread)
  std::atomic<qint64> musicAtNs{-1};  // when the engine said the music is due
  PlayWindow() { options.mediaFactory = CFakeMedia::Factory(&fake); }

  bool Start() {
    if (!CTestWindow::Start()) return false;
    dlg->m_playback->onRowWritten = [this](const WrittenRow& r) {
      std::lock_guard<std::mutex> lock(mutex);
      rows << r;
    };
    CPlaybackEngine* e = &Engine();
    QObject::connect(e, &CPlaybackEngine::MusicDue, e, [this, e] {
      if (musicAtNs < 0) musicAtNs = e->NowNs();
    }, Qt::DirectConnection);
    return true;
  }
  CPlaybackEngine& Engine() { return dlg->m_playback->Engine(); }
  QList<WrittenRow> Written() {
    std::lock_guard<std::mutex> lock(mutex);
    return rows;
  }
  int WrittenCount() { return int(Written().size()); }
  bool Playing() const { return dlg->m_playback->IsPlaying(); }
  void AddPoses(const QList<Pose>& poses, int stepTime) {
    for (const Pose& pose : poses) {
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, stepTime);
      g_recordset.SetFieldValue(kColTotalTime, 0);
      for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, pose[size_t(k)]);
      g_recordset.Update();
    }
    dlg->m_listRecords->DeleteAllItems();
    dlg->FillRecordList();
  }
  // Rows with these step times; row i (from 1) has channel 1 at 10 x i.
  void AddRows(const QList<int>& stepTimes) {
    int i = 0;
    for (int t : stepTimes) {
      const Pose pose = PoseWith(10 * ++i);
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, t);
      g_recordset.SetFieldValue(kColTotalTime, 0);
      for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, pose[size_t(k)]);
      g_recordset.Update();
    }
    dlg->m_listRecords->DeleteAllItems();
    dlg->FillRecordList();
  }
  // A medium chosen with Open, not yet played.
  void ChooseMedia() {
    fake->lengths[QStringLiteral("/m/a.mp3")] = 600000;
    ui.fileAnswers.push_back({QStringLiteral("/m/a.mp3")});
    dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);
  }
  // Reads from the board until `n` messages arrived (the event loop runs meanwhile).
  QByteArray ReadMessages(int n, int ms = 5000) {
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.count(char(0xFF)) < n && t.elapsed() < ms) got += pty.ReadN(1, 50);
    return got;
  }
  bool Timer(int id) const { return dlg->m_timers->IsRunning(id); }
};

// The window's medium's position, ms; -1 while none is open.
std::function<qint64()> MediaPosition(CTestWindow& w) {
  return [&w]() -> qint64 {
    return w.dlg->m_wMediaDevice ? qint64(w.dlg->m_media->StatusPosition(w.dlg->m_wMediaDevice)) : -1;
  };
}

}  // namespace

class TestPlayback : public QObject {
  Q_OBJECT
 private slots:
  // Five rows, row 3 selected: rows 3, 4, 5, 1, 2, 3 go out, each one timed move.
  void playsFromTheSelectedRowAndLoops() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120, 120, 120, 120});
    w.dlg->m_listRecords->SetSelectionMark(2);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QByteArray bytes = w.ReadMessages(6);
    // The window hears of a row as it is written, before its bytes arrive:
    // let it take in what it was told before it is stopped.
    QCoreApplication::processEvents();
    w.dlg->OnCommand(1041, Cmd::Button);
    bytes += w.ReadMessages(1, 300);  // a row written before the stop
    const QList<Move> moves = Moves(bytes);
    QVERIFY(moves.size() >= 6);
    const int expected[6] = {30, 40, 50, 10, 20, 30};
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(moves[i].duration, 6);
      QCOMPARE(moves[i].items.at(0), expected[i]);
    }
    // The highlighted row is the one after the row sent last.
    const int lastSent = moves.last().items.at(0) / 10 - 1;
    QCOMPARE(w.dlg->m_listRecords->GetSelectionMark(), (lastSent + 1) % 5);
  }

  // One row: from the second step on nothing changes, so the message is 02 dd FF.
  void oneRowRepeatsAsAnEmptyMove() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({200});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    const QByteArray bytes = w.ReadMessages(3);
    w.dlg->OnCommand(1041, Cmd::Button);
    // Channel 1 from 125 to 10 in 200 ms: 575 a second, too fast for a rate code.
    QVERIFY(bytes.startsWith(QByteArray::fromHex("020a000aff")));
    QCOMPARE(bytes.mid(5, 6), QByteArray::fromHex("020aff020aff"));
    QCOMPARE(w.dlg->m_listRecords->GetSelectionMark(), 0);
  }

  // Starting turns live control off; each row sent is shown when the window
  // gets to it: the pose in the sliders and value edits, T in the interval
  // field, the next line selected. A row of 130 ms carries duration 6 and the
  // next row is due 120 ms after it. Stopping leaves live control off.
  void startShowsEachRowAndStops() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({130, 2000});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1003, Cmd::Button);  // live control on
    QVERIFY(w.Timer(0));
    w.pty.Drain();

    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(w.Playing());
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kStop));
    QVERIFY(!w.Timer(0));
    QVERIFY(!w.dlg->m_bSlidersEnabled);
    QCOMPARE(w.dlg->GetDlgItemText(1003), Str::T(Str::kEnableSliders));
    for (QSlider* s : w.dlg->m_sliderCh) QVERIFY(!s->isEnabled());

    QCOMPARE(w.ReadMessages(1), QByteArray::fromHex("0206000aff"));  // duration 6; channel 1 to 10
    QTRY_COMPARE(w.dlg->m_listRecords->GetSelectionMark(), 1);
    QCOMPARE(w.dlg->m_nRecordTime, 130);
    QCOMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("130"));
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 10);
    QCOMPARE(w.dlg->Edit(ChannelValueEditId(1))->text(), QStringLiteral("10"));
    // The first row goes out 10 ms after the start, early by its line time;
    // the second is due 120 ms after the first.
    w.ReadMessages(1);
    const QList<WrittenRow> rows = w.Written();
    QVERIFY(rows.size() >= 2);
    QCOMPARE(rows[0].bytes, 5);
    QVERIFY2(rows[0].plannedWriteNs >= PlaySchedule::kFirstRowNs, qPrintable(QString::number(rows[0].plannedWriteNs)));
    QCOMPARE(rows[0].dueNs - rows[0].plannedWriteNs, LineTimeNs(5, 9600));
    QCOMPARE(rows[1].dueNs, rows[0].dueNs + 120 * kMs);

    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(!w.Playing());
    QVERIFY(!w.Engine().IsPlaying());
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kAutoPlay));
    QVERIFY(!w.Timer(0));
    QVERIFY(!w.dlg->m_bSlidersEnabled);  // stopping does not turn live control on again
  }

  void stoppingDuringTheWaitSendsNothingMore() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(Moves(w.ReadMessages(1)).size(), 1);
    w.dlg->OnCommand(1041, Cmd::Button);
    QTest::qWait(400);
    QCOMPARE(w.pty.Read(50), QByteArray());
  }

  // A stop while a row waits for its time (2 s away) sends nothing more: the
  // last-sent table keeps the row written last.
  void stoppingDropsARowNotYetWritten() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({2000, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(Moves(w.ReadMessages(1)).size(), 1);
    QTest::qWait(200);
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(w.pty.Read(100), QByteArray());
    QCOMPARE(w.dlg->m_writer->LastSent(), PoseWith(10));
  }

  // Another sender between two rows (the single-channel test): the next row
  // is built against the table as that sender left it.
  void aRowFollowsAnotherSender() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({400, 400});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(w.ReadMessages(1), QByteArray::fromHex("0214e0000aff"));
    w.dlg->Edit(1022)->setText(QStringLiteral("1"));
    w.dlg->Edit(1023)->setText(QStringLiteral("20"));
    w.dlg->OnCommand(1025, Cmd::Button);  // the test sends channel 1 to 20
    const QByteArray got = w.ReadMessages(2);
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(got.count(char(0xFF)), 2);
    QCOMPARE(w.dlg->m_writer->LastSent(), PoseWith(20));
    // The row of channel 1 at 20 finds the board there already: no item.
    QVERIFY(got.endsWith(QByteArray::fromHex("0214ff")));
  }

  // With no row selected (a refill), nothing goes out until a line is chosen;
  // that line is sent next.
  void playbackWaitsForASelection() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, Cmd::Button);
    w.ReadMessages(1);
    w.dlg->m_listRecords->DeleteAllItems();  // a refill leaves no row selected
    w.dlg->FillRecordList();
    QTest::qWait(30);
    w.pty.Drain();
    QTest::qWait(300);
    QCOMPARE(w.pty.Read(50), QByteArray());
    w.dlg->m_listRecords->SetSelectionMark(1);
    { const QList<Move> m = Moves(w.ReadMessages(1)); QVERIFY(!m.isEmpty() && m[0].items.count(0)); QCOMPARE(m[0].items.at(0), 20); }
    w.dlg->OnCommand(1041, Cmd::Button);
  }

  void commandsNeedASelectedRow_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("withRows");
    QTest::newRow("start, empty sequence") << 1041 << false;
    QTest::newRow("start") << 1041 << true;
    QTest::newRow("previous") << 1044 << true;
    QTest::newRow("next") << 1045 << true;
  }
  void commandsNeedASelectedRow() {
    QFETCH(int, command);
    QFETCH(bool, withRows);
    PlayWindow w;
    QVERIFY(w.Start());
    if (withRows) w.AddRows({120, 120});
    w.pty.Drain();
    w.dlg->OnCommand(command, Cmd::Button);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kSelectStart)});
    QCOMPARE(w.pty.Read(100), QByteArray());
    QVERIFY(!w.Playing());
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kAutoPlay));
  }

  // While a recording pass plays the rows (armed channels masked), 自动播放
  // says so and leaves the pass alone: the same rows go on, masked as before.
  void autoPlayWaitsForARecordingPass() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows(QList<int>(30, 120));  // a pass plays them once: 3.6 s
    w.dlg->m_listRecords->SetSelectionMark(0);
    ChannelFlags armed{};
    armed[0] = true;
    w.dlg->m_playback->PlayUnder(0, armed);
    QTRY_VERIFY(w.WrittenCount() >= 1);
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kRecordHoldsPlayback)});
    QVERIFY(!w.Playing());
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kAutoPlay));
    QVERIFY(w.Engine().IsPlaying());
    w.pty.Drain();
    // Every row still leaves channel 1 to the hand.
    const QList<Move> moves = Moves(w.ReadMessages(2));
    QVERIFY(!moves.isEmpty());
    for (const Move& m : moves) QVERIFY(!m.items.count(0));
    w.dlg->m_playback->StopUnder();
    QVERIFY(!w.Engine().IsPlaying());
  }

  // Previous and next send the selected row and move the mark, wrapping at the
  // ends. Previous uses the step time last read: 120 before any row was read.
  void previousAndNextWrap_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("sentCh1");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("markAfter");
    QTest::newRow("next on the last row") << 1045 << 2 << 30 << 50 << 0;
    QTest::newRow("next in the middle") << 1045 << 1 << 20 << 25 << 2;
    QTest::newRow("previous on the first row") << 1044 << 0 << 10 << 6 << 2;
    QTest::newRow("previous in the middle") << 1044 << 1 << 20 << 6 << 0;
  }
  void previousAndNextWrap() {
    QFETCH(int, command);
    QFETCH(int, mark);
    QFETCH(int, sentCh1);
    QFETCH(int, duration);
    QFETCH(int, markAfter);
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({2000, 500, 1000});
    w.dlg->m_listRecords->SetSelectionMark(mark);
    w.pty.Drain();
    w.dlg->OnCommand(command, Cmd::Button);
    const QList<Move> moves = Moves(w.pty.Read());
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0].duration, duration);
    QCOMPARE(moves[0].items.at(0), sentCh1);
    QCOMPARE(w.dlg->m_listRecords->GetSelectionMark(), markAfter);
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), sentCh1);
    QCOMPARE(w.dlg->Edit(ChannelValueEditId(1))->text(), QString::number(sentCh1));
    QCOMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("120"));  // the interval field is not changed
  }

  void previousAfterAClickUsesThatRowsTime() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({400, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnRecordListClick();
    w.pty.Drain();
    w.dlg->OnCommand(1044, Cmd::Button);
    // Duration 20; channel 1 from 125 to 10 in 400 ms: 287 a second, falling code E0.
    QCOMPARE(w.pty.Read(), QByteArray::fromHex("0214e0000aff"));
  }

  // A chosen medium is prepared before the first row (opened, held paused
  // at its starting point) and toggled when the board makes its first move;
  // stopping pauses a medium that plays (or was prepared), and leaves a
  // stopped one alone.
  void mediaFollowsPlayback_data() {
    QTest::addColumn<QString>("before");  // O open, P play/pause, S stop
    QTest::addColumn<bool>("stopAtOnce");
    QTest::addColumn<QString>("prepared");  // before the board moves
    QTest::addColumn<QString>("atStart");   // at its first move
    QTest::addColumn<QString>("atStop");
    const QString open1 = "open /m/a.mp3 1|play 1 0 60000|pause 1";
    QTest::newRow("no media") << "" << false << "" << "" << "";
    QTest::newRow("chosen, idle: prepared, then plays") << "O" << false << open1 << "resume 1" << "pause 1";
    QTest::newRow("playing: the toggle pauses") << "OP" << false << "" << "pause 1" << "pause 1";
    QTest::newRow("paused: held at the line, resumes") << "OPP" << false << "play 1 0 60000|pause 1" << "resume 1"
                                                       << "pause 1";
    QTest::newRow("stopped again: from the start") << "OPS" << false << "open /m/a.mp3 2|play 2 0 60000|pause 2"
                                                   << "resume 2" << "pause 2";
    QTest::newRow("stopped before the first row: idle") << "O" << true << open1 << "" << "pause 1";
  }
  void mediaFollowsPlayback() {
    QFETCH(QString, before);
    QFETCH(bool, stopAtOnce);
    QFETCH(QString, prepared);
    QFETCH(QString, atStart);
    QFETCH(QString, atStop);
    PlayWindow w;
    QVERIFY(w.Start());
    w.fake->lengths[QStringLiteral("/m/a.mp3")] = 60000;
    w.AddRows({120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    for (QChar a : before) {
      if (a == u'O') w.ui.fileAnswers.push_back({QStringLiteral("/m/a.mp3")});
      w.dlg->OnCommand(a == u'O' ? 1113 : a == u'P' ? 1112 : 1116, Cmd::Button);
    }
    const int mark = int(w.fake->log.size());
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(w.fake->log.mid(mark).join(u'|'), prepared);
    if (!stopAtOnce) {
      QTRY_VERIFY(w.WrittenCount() > 0);
      QTRY_COMPARE(w.fake->log.mid(mark).join(u'|'), (QStringList{prepared, atStart}.join(u'|')).remove(QRegularExpression("^\\|")));
    }
    const int mark2 = int(w.fake->log.size());
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(w.fake->log.mid(mark2).join(u'|'), atStop);
    QCOMPARE(w.dlg->m_bMediaPaused, !atStop.isEmpty());
    if (!atStop.isEmpty()) QCOMPARE(w.dlg->GetDlgItemText(1112), Str::T(Str::kPlay));
  }

  // The music starts as the first row's end byte reaches the board, shifted
  // by the latency offset; a start further ahead than the row's line time
  // holds the row back instead.
  void musicStartsWithTheBoardsFirstMove_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("together") << 0;
    QTest::newRow("music 100 ms later") << 100;
    QTest::newRow("music 200 ms earlier") << -200;
  }
  void musicStartsWithTheBoardsFirstMove() {
    QFETCH(int, offset);
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.ChooseMedia();
    w.dlg->m_playback->SetMediaLatency(offset);
    w.dlg->OnCommand(1041, Cmd::Button);
    QTRY_VERIFY(w.musicAtNs >= 0 && w.WrittenCount() > 0);
    QTRY_VERIFY(w.fake->log.contains(QStringLiteral("resume 1")));
    w.dlg->OnCommand(1041, Cmd::Button);
    const WrittenRow first = w.Written().first();
    const qint64 music = w.musicAtNs;
    QVERIFY(music - first.dueNs >= offset * kMs);  // never early
    QVERIFY2(music - first.dueNs <= offset * kMs + 2 * kMs, qPrintable(QString::number((music - first.dueNs) / double(kMs))));
    QCOMPARE(first.dueNs - first.plannedWriteNs, LineTimeNs(5, 9600));
    if (offset >= 0) {
      QVERIFY(first.plannedWriteNs >= PlaySchedule::kFirstRowNs);
      QVERIFY(first.writeNs < music);
    } else {
      QVERIFY(music < first.writeNs);
    }
    // Prepared before the first row: opened and held at 0, then resumed.
    QCOMPARE(w.fake->log.mid(0, 4).join(u'|'), QStringLiteral("open /m/a.mp3 1|play 1 0 600000|pause 1|resume 1"));
    QCOMPARE(w.Engine().MusicShiftNs(), qint64(0));  // a medium that never moved: nothing to follow
  }

  // A medium that moves 30 ms after it is told to: before the first row it is
  // resumed once with its sound off to learn that, put back at its place and
  // heard again; the toggle then goes out 30 ms before the music is due, so
  // that it moves at the board's first move (plus the latency) and the rows
  // have nothing to follow.
  void theToggleLeadsByTheMediumsStartUpLag_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("together") << 0;
    QTest::newRow("music 100 ms later") << 100;
  }
  void theToggleLeadsByTheMediumsStartUpLag() {
    QFETCH(int, offset);
    PlayWindow w;
    QVERIFY(w.Start());
    w.fake->startLagMs = 30;
    w.AddRows({120, 120, 120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.ChooseMedia();
    w.dlg->m_playback->SetMediaLatency(offset);
    w.dlg->OnCommand(1041, Cmd::Button);
    // The event loop runs about every millisecond, as the window's does
    // (QTRY_ sleeps 10 ms between its looks, which would delay the toggle).
    QElapsedTimer waited;
    waited.start();
    while (w.WrittenCount() < 4 && waited.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QThread::usleep(500);
    }
    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(w.musicAtNs >= 0);
    QCOMPARE(w.fake->log.mid(0, 10).join(u'|'),
             QStringLiteral("open /m/a.mp3 1|play 1 0 600000|pause 1|mute 1 1|resume 1|pause 1|play 1 0 600000|"
                            "pause 1|mute 1 0|resume 1"));
    QVERIFY(!w.fake->devices.at(1).muted);
    const WrittenRow first = w.Written().first();
    const double early = (first.dueNs + offset * kMs - w.musicAtNs) / double(kMs);
    QVERIFY2(early >= 29 && early <= 31, qPrintable(QStringLiteral("toggled %1 ms early").arg(early)));
    QVERIFY2(qAbs(w.Engine().MusicShiftNs()) <= 3 * kMs, qPrintable(QString::number(w.Engine().MusicShiftNs())));
  }

  // A medium that starts late (its position shows it started 40 ms after it
  // was due): the rows still to come move with it, on the grid of the
  // music's real start.
  void rowsFollowTheMusicsRealStart() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120, 120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.ChooseMedia();
    w.dlg->OnCommand(1041, Cmd::Button);
    QTRY_VERIFY(w.musicAtNs >= 0);
    QTRY_VERIFY(w.fake->log.contains(QStringLiteral("resume 1")));
    const qint64 due = w.musicAtNs;
    while (w.Engine().NowNs() < due + 100 * kMs) QTest::qWait(1);
    const qint64 setAt = w.Engine().NowNs();
    w.fake->SetPosition(1, 60);  // 60 ms played, 100 ms after it was due
    QTRY_VERIFY(w.Engine().MusicShiftNs() != 0);
    const qint64 shift = w.Engine().MusicShiftNs();
    QVERIFY(shift >= setAt - 60 * kMs - due - 2 * kMs);
    QVERIFY(shift <= w.Engine().NowNs() - 60 * kMs - due + 2 * kMs);  // the toggle is told a little after it is due
    QVERIFY(shift >= 38 * kMs);
    const int shiftedFrom = w.WrittenCount();
    QTRY_VERIFY(w.WrittenCount() >= shiftedFrom + 3);
    w.dlg->OnCommand(1041, Cmd::Button);
    const QList<WrittenRow> rows = w.Written();
    for (int i = shiftedFrom; i < rows.size(); ++i) {
      QCOMPARE(rows[i].dueNs, rows[0].dueNs + shift + (i + rows[i].skippedBefore) * 120 * kMs);
      QVERIFY(rows[i].writeNs >= rows[i].plannedWriteNs);
    }
  }

  // With music alongside, rows of 16 channels (51 bytes) and unchanged rows
  // (3 bytes) in turn, measured where the board is: the end byte of each row
  // reaches it (the pseudo-terminal read as it is written, at the line's
  // 9600 baud) on its due time, within 5 ms (the engine's 3 ms and the
  // reader's own waking on a busy machine), every row 120 ms after the one
  // before; and the bytes are exactly the messages of the rows, built against
  // what was sent. Written when due instead of early by their line time, the
  // 51-byte rows would arrive 53 ms late and the 3-byte ones 3 ms.
  void rowsAreWrittenEarlyByTheirLineTime() {
    PlayWindow w;
    QVERIFY(w.Start());
    const QList<Pose> poses{Uniform(100), Uniform(100), Uniform(140), Uniform(140)};
    w.AddPoses(poses, 120);
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.ChooseMedia();
    w.pty.Drain();
    CLineWatch line(w.pty.MasterFd(), 9600);
    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(line.WaitForEnds(9, 20000));
    w.dlg->OnCommand(1041, Cmd::Button);
    QTest::qWait(100);
    line.Stop();
    const QList<WrittenRow> rows = w.Written();
    const std::vector<qint64> ends = line.EndsNs();
    QCOMPARE(int(ends.size()), int(rows.size()));

    Pose table = Uniform(125);
    QByteArray expected;
    const qint64 startNs = w.Engine().StartNs();
    for (int i = 0; i < rows.size(); ++i) {
      const int slot = i + rows[i].skippedBefore;
      expected += BuildTimedMove(poses[slot % 4], table, 120);
      const qint64 due = startNs + rows[0].dueNs + slot * 120 * kMs;
      const qint64 error = ends[size_t(i)] - due;
      QVERIFY2(error >= -kMs / 2 && error <= 5 * kMs,
               qPrintable(QStringLiteral("row %1: end byte %2 ms after its due time").arg(i).arg(error / double(kMs))));
    }
    QCOMPARE(line.Data().toHex(' '), expected.toHex(' '));
    QCOMPARE(expected.indexOf(char(0xFF)) + 1, 51);  // the first row moves all 16 channels
  }

  // The window's thread is blocked for 500 ms twice during playback (a
  // display server that stalls): with and without music, every row still
  // reaches the board on its due time (end byte within 3 ms of the grid),
  // none is skipped, and once the window runs again the selection catches up
  // with the row sent last.
  void rowsKeepTheBeatWhileTheWindowIsBlocked_data() {
    QTest::addColumn<bool>("media");
    QTest::newRow("with music") << true;
    QTest::newRow("alone") << false;
  }
  void rowsKeepTheBeatWhileTheWindowIsBlocked() {
    QFETCH(bool, media);
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120, 120, 120, 120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    if (media) w.ChooseMedia();
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QByteArray got = w.ReadMessages(2, 5000);
    for (int stall = 0; stall < 2; ++stall) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));  // no event is handled
      QTest::qWait(60);
    }
    const int sent = w.WrittenCount();
    // The selection caught up: it is the line after the row sent last.
    QTRY_COMPARE(w.dlg->m_listRecords->GetSelectionMark(), w.Engine().NextLine());
    w.dlg->OnCommand(1041, Cmd::Button);
    got += w.pty.Read(100);
    const QList<WrittenRow> rows = w.Written();
    QVERIFY2(sent >= 9, qPrintable(QString::number(sent)));
    QCOMPARE(w.Engine().SkippedRows(), 0);
    const QList<Move> moves = Moves(got);
    QCOMPARE(moves.size(), rows.size());
    int ch1 = 125;
    for (int i = 0; i < rows.size(); ++i) {
      ch1 = moves[i].items.count(0) ? moves[i].items.at(0) : ch1;  // unchanged: no item
      QCOMPARE(ch1, 10 * (i % 6 + 1));
      QCOMPARE(rows[i].dueNs, rows[0].dueNs + i * 120 * kMs);
      const qint64 endByte = rows[i].writeNs + LineTimeNs(rows[i].bytes, 9600);
      QVERIFY2(qAbs(endByte - rows[i].dueNs) <= 3 * kMs,
               qPrintable(QStringLiteral("row %1: %2 ms").arg(i).arg((endByte - rows[i].dueNs) / double(kMs))));
    }
  }

  // Rows modified, deleted and inserted during playback go out at their turn.
  void editsDuringPlaybackAtTheirTurn() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({400, 400, 400, 400});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    w.ReadMessages(1);
    // Row 2 gets channel 1 at 99, as 修改 would write it (the list follows).
    RecordLine line = w.dlg->m_listRecords->Line(1);
    line[1] = 99;
    w.dlg->m_listRecords->SetLine(1, line);
    const QByteArray got = w.ReadMessages(1);
    w.dlg->OnCommand(1041, Cmd::Button);
    const QList<Move> m = Moves(got);
    QVERIFY(!m.isEmpty() && m[0].items.count(0));
    QCOMPARE(m[0].items.at(0), 99);
  }

  // Playing from line k with a medium: the medium is held at line k's place
  // on the timeline (the rows before it, each as long as playback holds it)
  // and the rows after it keep with it.
  void playsFromAnyLineInStepWithTheMusic() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({1000, 530, 2000, 400});
    w.dlg->m_listRecords->SetSelectionMark(3);
    w.ChooseMedia();
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(w.fake->log.mid(0, 3).join(u'|'), QStringLiteral("open /m/a.mp3 1|play 1 3520 600000|pause 1"));
    QTRY_VERIFY(w.fake->log.contains(QStringLiteral("resume 1")));
    w.dlg->OnCommand(1041, Cmd::Button);
  }

  // Rows that wrap to line 1 after the music has ended start it again from 0;
  // music still playing at the wrap goes on.
  void wrapRestartsMusicThatHasEnded_data() {
    QTest::addColumn<bool>("ended");
    QTest::newRow("ended") << true;
    QTest::newRow("still playing") << false;
  }
  void wrapRestartsMusicThatHasEnded() {
    QFETCH(bool, ended);
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({200, 200});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.fake->lengths[QStringLiteral("/m/a.mp3")] = 300;
    w.ui.fileAnswers.push_back({QStringLiteral("/m/a.mp3")});
    w.dlg->OnCommand(1113, Cmd::Button);
    w.dlg->OnCommand(1041, Cmd::Button);
    QTRY_VERIFY(w.fake->log.contains(QStringLiteral("resume 1")));
    if (ended) w.fake->Advance(300);  // the music reached its end
    const int mark = int(w.fake->log.size());
    QTRY_VERIFY(w.WrittenCount() >= 4);
    w.dlg->OnCommand(1041, Cmd::Button);
    const QStringList after = w.fake->log.mid(mark);
    QCOMPARE(after.contains(QStringLiteral("play 1 0 300")), ended);
  }

  // Playing from line 4 of rows 1000, 530, 2000 and 400 ms with a real medium
  // (made with ffmpeg): the music is at line 4's place, 1000 + 520 + 2000 ms
  // (each row as long as playback holds it), when the row's end byte reaches
  // the board, shifted by the latency, within 5 ms; measured from the
  // medium's own position against the pseudo-terminal read at the line's
  // rate. (Toggled when due, the player here moves about 20 ms late.)
  void playsFromAMiddleLineWithARealMedium_data() {
    QTest::addColumn<int>("latency");
    QTest::newRow("no latency") << 0;
    QTest::newRow("latency 150 ms") << 150;
  }
  void playsFromAMiddleLineWithARealMedium() {
    QFETCH(int, latency);
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's medium, is not installed: ") +
                        InstallTestPackagesHint());
    PlayWindow w;
    w.options.mediaFactory = nullptr;  // the real player
    QVERIFY(w.Start());
    const QString song = w.Path("song.mp3");
    QVERIFY(MakeToneMp3(song, 8));
    w.AddRows({1000, 530, 2000, 400});
    w.ui.fileAnswers.push_back({song});
    w.dlg->OnCommand(1113, Cmd::Button);
    w.dlg->m_playback->SetMediaLatency(latency);
    w.dlg->m_listRecords->SetSelectionMark(3);
    w.pty.Drain();
    CLineWatch line(w.pty.MasterFd(), 9600);
    CMediaStartWatch music;
    w.dlg->OnCommand(1041, Cmd::Button);
    const qint64 place = 3520;
    music.Sample(MediaPosition(w), [&] { return !line.EndsNs().empty() && music.LastPosition() > place + 400; });
    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(!line.EndsNs().empty());
    // (From just before the first row: the medium moved a little before it,
    // silenced, to learn how long it takes to start.)
    const qint64 atPlace = music.StartNs(place, 400, line.EndsNs().front() - 5 * kMs);
    QVERIFY2(atPlace > 0, "the medium never moved from the line's place");
    const double ms = (atPlace - line.EndsNs().front()) / double(kMs);
    qInfo("music at the line's place %.1f ms after the first row's end byte", ms);
    QVERIFY2(qAbs(ms - latency) <= 5, qPrintable(QStringLiteral("at %1 ms after the first row's end byte").arg(ms)));
  }

  // Two rows of 200 ms over a real medium of 1 s: the wraps to line 1 while
  // the music plays leave it going; the first wrap after its end starts it
  // again from 0, within 40 ms of line 1's end byte reaching the board.
  void wrapRestartsARealMediumThatHasEnded() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's medium, is not installed: ") +
                        InstallTestPackagesHint());
    PlayWindow w;
    w.options.mediaFactory = nullptr;
    QVERIFY(w.Start());
    const QString song = w.Path("short.mp3");
    QVERIFY(MakeToneMp3(song, 1));
    w.AddRows({200, 200});
    w.ui.fileAnswers.push_back({song});
    w.dlg->OnCommand(1113, Cmd::Button);
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    CLineWatch line(w.pty.MasterFd(), 9600);
    CMediaStartWatch music;
    w.dlg->OnCommand(1041, Cmd::Button);
    // Until the music has been near its end and then played 300 ms again.
    qint64 highest = 0;
    bool again = false;
    music.Sample(MediaPosition(w), [&] {
      const qint64 p = music.LastPosition();
      highest = std::max(highest, p);
      again = again || (highest >= 900 && p >= 300 && p < 600);
      return again;
    }, 6000);
    w.dlg->OnCommand(1041, Cmd::Button);
    line.Stop();
    QVERIFY2(again, "the music did not start again after its end");
    // Up to its end the music went on through the wraps: it never went back.
    // (Before the first row the medium is moved a little with its sound off
    // to learn its start-up time: from the board's first move on.)
    const auto& samples = music.Samples();
    size_t top = 0;
    while (top + 1 < samples.size() && samples[top].first < line.EndsNs().front()) ++top;
    while (top + 1 < samples.size() && samples[top + 1].second >= samples[top].second) ++top;
    QVERIFY2(samples[top].second >= 900, qPrintable(QString::number(samples[top].second)));
    const qint64 restart = music.StartNs(0, 300, samples[top].first);
    QVERIFY(restart > 0);
    // Line 1's rows (channel 1 at 10): the one whose end byte is nearest.
    const QList<Move> moves = Moves(line.Data());
    const std::vector<qint64> ends = line.EndsNs();
    double nearest = 1e9;
    for (int i = 0; i < moves.size() && i < int(ends.size()); ++i)
      if (i % 2 == 0) nearest = std::min(nearest, qAbs(restart - ends[size_t(i)]) / double(kMs));
    qInfo("music restarted %.1f ms from line 1's end byte", nearest);
    QVERIFY2(nearest <= 40, qPrintable(QStringLiteral("%1 ms from line 1's end byte").arg(nearest)));
  }

  // "只播放一遍": the lines from the chosen one to the last, then playback stops.
  void playOnceStopsAfterTheLastLine() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120, 120});
    w.dlg->MenuAction(ID_PLAY_ONCE)->trigger();
    QVERIFY(w.dlg->m_playback->PlaysOnce());
    w.dlg->m_listRecords->SetSelectionMark(1);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QTRY_VERIFY(!w.Playing());
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kAutoPlay));
    const QList<Move> moves = Moves(w.pty.Read(100));
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves[0].items.at(0), 20);
    QCOMPARE(moves[1].items.at(0), 30);
  }

  // Space starts and stops playback while the record list has the focus.
  void spaceTogglesPlaybackInTheList() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
    w.dlg->m_listRecords->setFocus();
    QTest::keyClick(w.dlg->m_listRecords, Qt::Key_Space);
    QVERIFY(w.Playing());
    QTest::keyClick(w.dlg->m_listRecords, Qt::Key_Space);
    QVERIFY(!w.Playing());
  }

  void angleDifferences_data() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("sliderPos");
    QTest::newRow("1000") << "1000" << "8 10 13 17 25 50 100 150 200 250 300 350 400" << 50;
    QTest::newRow("120") << "120" << "0 1 1 2 3 6 12 18 24 30 36 42 48" << 6;
    QTest::newRow("5000") << "5000" << "40 50 65 85 125 250 500 750 1000 1250 1500 1750 2000" << 250;
  }
  void angleDifferences() {
    QFETCH(QString, interval);
    QFETCH(QString, values);
    QFETCH(int, sliderPos);
    PlayWindow w;
    QVERIFY(w.Start());
    w.dlg->Edit(1042)->setText(QStringLiteral("999"));
    w.dlg->Edit(1042)->setText(interval);  // as typed: the change notification runs the handler
    QStringList shown;
    for (int id : kAngleDiffIds) shown << w.dlg->GetDlgItemText(id);
    QCOMPARE(shown.join(u' '), values);
    QCOMPARE(w.dlg->m_sliderInterval->value(), sliderPos);
  }

  // 130 typed moves the slider to 6; drawn there, the slider leaves the
  // interval as typed: it stays 130, and the differences are 130's.
  void typedIntervalStaysAsTyped() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    w.dlg->Edit(1042)->setText(QStringLiteral("1000"));
    QTRY_COMPARE(w.dlg->m_sliderInterval->value(), 50);
    QTest::qWait(50);
    QCOMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("1000"));
    w.dlg->Edit(1042)->setText(QStringLiteral("130"));
    QCOMPARE(w.dlg->m_sliderInterval->value(), 6);
    w.dlg->m_sliderInterval->repaint();
    QTest::qWait(50);
    QCOMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("130"));
    QCOMPARE(w.dlg->m_nInterval, 130);
    QCOMPARE(w.dlg->GetDlgItemText(kAngleDiffIds[12]), QStringLiteral("52"));
  }
};

QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"
