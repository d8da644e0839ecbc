// Sequence playback in the window, with the board on a real pseudo-terminal:
// the order rows go out in, their bytes and timing plan (each row early by its
// line time, the music with the board's first move, a stall with and without
// music), previous and next, stopping, the media toggle, live control turned
// off, the interval field with its slider and the recommended angle
// differences.
#include "link/DialogTimers.h"
#include "link/LineTime.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/PlaySchedule.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/FakeMedia.h"
#include "support/Window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <chrono>
#include <map>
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
  QList<WrittenRow> written;  // every row as it went out
  PlayWindow() { options.mediaFactory = CFakeMedia::Factory(&fake); }

  bool Start() {
    if (!CTestWindow::Start()) return false;
    dlg->m_playTiming.onRowWritten = [this](const WrittenRow& r) { written << r; };
    return true;
  }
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
  // Waits, without running the event loop (no timer fires), until the
  // playback clock has reached `ms`.
  void SleepUntil(double ms) {
    while (dlg->m_playClock.nsecsElapsed() < qint64(ms * kMs)) std::this_thread::sleep_for(std::chrono::microseconds(200));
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
    const QList<Move> moves = Moves(w.ReadMessages(6));
    w.dlg->OnCommand(1041, Cmd::Button);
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

  // Starting turns live control off; a step sends the row, shows it and hands
  // over to timer 2; timer 2 hands back to timer 1 for the next row. A row of
  // 130 ms carries duration 6 and the next row is due 120 ms after it.
  void stepAndRescheduleKeepTheirRoles() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({130, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1003, Cmd::Button);  // live control on
    QVERIFY(w.Timer(0));
    w.pty.Drain();

    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(w.dlg->m_bAutoPlay);
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kStop));
    QVERIFY(!w.Timer(0));
    QVERIFY(!w.dlg->m_bSlidersEnabled);
    QCOMPARE(w.dlg->GetDlgItemText(1003), Str::T(Str::kEnableSliders));
    for (QSlider* s : w.dlg->m_sliderCh) QVERIFY(!s->isEnabled());
    QVERIFY(w.Timer(1));
    // The first row is written 10 ms after the start; timer 1 fires a little before.
    QCOMPARE(w.dlg->m_nNextRowDueNs, 10 * kMs);
    QCOMPARE(w.dlg->m_timers->Period(1), 8);

    w.SleepUntil(10);
    w.dlg->OnTimer(1);
    QCOMPARE(w.pty.Read(), QByteArray::fromHex("0206000aff"));  // duration 6; channel 1 to 10
    QVERIFY(!w.Timer(1));
    QVERIFY(w.Timer(2));
    QCOMPARE(w.dlg->m_nRecordTime, 130);
    QCOMPARE(w.dlg->m_nStepTicks, 6);
    QCOMPARE(w.dlg->m_listRecords->GetSelectionMark(), 1);
    QCOMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("130"));
    QCOMPARE(w.dlg->m_sliderCh[0]->value(), 10);
    QCOMPARE(w.dlg->Edit(ChannelValueEditId(1))->text(), QStringLiteral("10"));
    // The first row went out at once; its end byte, 5 bytes later, is the
    // anchor: the next row is due 120 ms after it, timer 2's wait ends 40 ms
    // after the write.
    QCOMPARE(w.written.size(), 1);
    const WrittenRow first = w.written.first();
    QCOMPARE(first.bytes, 5);
    QCOMPARE(first.dueNs - first.plannedWriteNs, LineTimeNs(5, 9600));
    QVERIFY(first.writeNs >= first.plannedWriteNs);
    QCOMPARE(w.dlg->m_nNextRowDueNs, first.dueNs + 120 * kMs);
    QCOMPARE(w.dlg->m_nRescheduleDueNs, first.writeNs + 40 * kMs);

    w.dlg->OnTimer(2);
    QVERIFY(!w.Timer(2));
    QVERIFY(w.Timer(1));
    // Timer 1 reads the next row the longest row's line time before it is due.
    const qint64 read = PlaySchedule::ReadDueNs(w.dlg->m_nNextRowDueNs, LineTimeNs(51, 9600));
    const qint64 left = read - w.dlg->m_playClock.nsecsElapsed();
    QVERIFY(qAbs(w.dlg->m_timers->Period(1) - left / double(kMs)) <= 1.0);

    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(!w.dlg->m_bAutoPlay);
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kAutoPlay));
    QVERIFY(!w.Timer(1) && !w.Timer(2) && !w.Timer(0));
    QVERIFY(!w.dlg->m_bSlidersEnabled);  // stopping does not turn live control on again
  }

  void stoppingDuringTheWaitSendsNothingMore() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    w.SleepUntil(10);
    w.dlg->OnTimer(1);
    QVERIFY(w.Timer(2));
    QCOMPARE(Moves(w.pty.Read()).size(), 1);
    w.dlg->OnCommand(1041, Cmd::Button);
    QTest::qWait(400);
    QCOMPARE(w.pty.Read(50), QByteArray());
  }

  // With no row selected, the step does nothing and tries again at the next tick.
  void stepWithoutASelectionWaits() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, Cmd::Button);
    w.pty.Drain();
    w.dlg->m_listRecords->DeleteAllItems();  // a refill leaves no row selected
    w.dlg->FillRecordList();
    w.dlg->OnTimer(1);
    QVERIFY(w.Timer(1));
    QVERIFY(!w.Timer(2));
    QCOMPARE(w.pty.Read(50), QByteArray());
    w.dlg->m_listRecords->SetSelectionMark(1);
    w.dlg->OnTimer(1);
    QCOMPARE(Moves(w.pty.Read()).value(0).items.at(0), 20);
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
    QVERIFY(!w.dlg->m_bAutoPlay);
    QVERIFY(!w.Timer(1));
    QCOMPARE(w.dlg->GetDlgItemText(1041), Str::T(Str::kAutoPlay));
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

  // Automatic playback drives the media only through the play/pause toggle.
  // The toggle is made when the board makes its first move; stopping before
  // that makes it first, so the media end as they always have.
  void mediaFollowsPlayback_data() {
    QTest::addColumn<QString>("before");  // O open, P play/pause, S stop
    QTest::addColumn<bool>("stopAtOnce");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("atStop");
    QTest::addColumn<bool>("pausedAfter");
    const QString open1 = "open /m/a.mp3 1|play 1 0 60000";
    QTest::newRow("no media") << "" << false << "" << "" << false;
    QTest::newRow("chosen, idle: plays, then pauses") << "O" << false << open1 << "pause 1" << true;
    QTest::newRow("playing: the toggle pauses") << "OP" << false << "pause 1" << "pause 1" << true;
    QTest::newRow("paused: resumes") << "OPP" << false << "resume 1" << "pause 1" << true;
    QTest::newRow("stopped again: from the start") << "OPS" << false << "open /m/a.mp3 2|play 2 0 60000"
                                                   << "pause 2" << true;
    QTest::newRow("stopped before the first row: idle") << "O" << true << "" << open1 + "|pause 1" << true;
    QTest::newRow("stopped before the first row: paused") << "OPP" << true << "" << "resume 1|pause 1" << true;
  }
  void mediaFollowsPlayback() {
    QFETCH(QString, before);
    QFETCH(bool, stopAtOnce);
    QFETCH(QString, atStart);
    QFETCH(QString, atStop);
    QFETCH(bool, pausedAfter);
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
    QCOMPARE(w.fake->log.mid(mark).join(u'|'), QString());  // not before the board moves
    if (!stopAtOnce) {
      QTRY_VERIFY(!w.written.isEmpty());
      QTRY_COMPARE(w.fake->log.mid(mark).join(u'|'), atStart);
    }
    const int mark2 = int(w.fake->log.size());
    w.dlg->OnCommand(1041, Cmd::Button);
    QCOMPARE(w.fake->log.mid(mark2).join(u'|'), atStop);
    QCOMPARE(w.dlg->m_bMediaPaused, pausedAfter);
    if (pausedAfter) QCOMPARE(w.dlg->GetDlgItemText(1112), Str::T(Str::kPlay));
    QVERIFY(!w.Timer(3));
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
    w.dlg->m_nMediaLatencyMs = offset;
    w.dlg->OnCommand(1041, Cmd::Button);
    QTRY_VERIFY(w.dlg->m_playTiming.musicStartedNs >= 0 && !w.written.isEmpty());
    w.dlg->OnCommand(1041, Cmd::Button);
    const WrittenRow first = w.written.first();
    const PlayTiming& t = w.dlg->m_playTiming;
    QCOMPARE(t.musicDueNs - first.dueNs, offset * kMs);
    QVERIFY(t.musicStartedNs >= t.musicDueNs);  // never early
    QCOMPARE(first.dueNs - first.plannedWriteNs, LineTimeNs(5, 9600));
    if (offset >= 0) {
      QVERIFY(first.plannedWriteNs >= PlaySchedule::kFirstRowNs);
      QVERIFY(first.writeNs < t.musicStartedNs);
    } else {
      QVERIFY(t.musicStartedNs < first.writeNs);
      QCOMPARE(first.plannedWriteNs - t.musicDueNs, -offset * kMs - LineTimeNs(5, 9600));
    }
    QVERIFY(w.fake->log.join(u'|').contains(QStringLiteral("play 1 0 600000")));
    QCOMPARE(t.musicShiftNs, qint64(0));  // a medium that never moved: nothing to follow
  }

  // A medium that starts late (here at least 40 ms after the command, as a
  // medium being opened does): once its position shows it, the rows still to
  // come move with it, on the grid of the music's real start.
  void rowsFollowTheMusicsRealStart() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120, 120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.ChooseMedia();
    w.dlg->OnCommand(1041, Cmd::Button);
    const PlayTiming& t = w.dlg->m_playTiming;
    QTRY_VERIFY(t.musicStartedNs >= 0);
    QVERIFY(t.musicWatch);
    // The medium reports having played 60 ms, 40 ms fewer than it would have
    // had it started when commanded.
    w.SleepUntil((t.musicDueNs + 100 * kMs) / double(kMs));
    w.fake->SetPosition(1, 60);
    const qint64 setAt = w.dlg->m_playClock.nsecsElapsed();
    QTRY_VERIFY(!t.musicWatch);
    const int shiftedFrom = w.written.size();
    // Read between setAt and now: the start it shows is 60 ms before then.
    QVERIFY(t.musicShiftNs >= setAt - 60 * kMs - t.musicDueNs);
    QVERIFY(t.musicShiftNs <= w.dlg->m_playClock.nsecsElapsed() - 60 * kMs - t.musicDueNs);
    QVERIFY(t.musicShiftNs >= 40 * kMs);
    QTRY_VERIFY(w.written.size() >= shiftedFrom + 3);
    w.dlg->OnCommand(1041, Cmd::Button);
    const WrittenRow& first = w.written.first();
    for (int i = shiftedFrom; i < w.written.size(); ++i) {
      const WrittenRow& r = w.written[i];
      QCOMPARE(r.dueNs, first.dueNs + t.musicShiftNs + (i + r.skippedBefore) * 120 * kMs);
      QVERIFY(r.writeNs >= r.plannedWriteNs);
    }
  }

  // With music alongside, rows of 16 channels (51 bytes) and unchanged rows
  // (3 bytes) in turn: each goes out its own line time before its end byte
  // is due, never earlier, every row on the grid of the first, and the bytes
  // are exactly the messages of the rows, built against what was sent.
  void rowsAreWrittenEarlyByTheirLineTime() {
    PlayWindow w;
    QVERIFY(w.Start());
    const QList<Pose> poses{Uniform(100), Uniform(100), Uniform(140), Uniform(140)};
    w.AddPoses(poses, 120);
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.ChooseMedia();
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QByteArray got = w.ReadMessages(9, 20000);
    w.dlg->OnCommand(1041, Cmd::Button);
    got += w.pty.Read(100);
    QVERIFY(w.written.size() >= 9);

    Pose table = Uniform(125);
    QByteArray expected;
    const WrittenRow& first = w.written.first();
    for (int i = 0; i < w.written.size(); ++i) {
      const WrittenRow& r = w.written[i];
      const int slot = i + r.skippedBefore;
      const QByteArray msg = BuildTimedMove(poses[slot % 4], table, 120);
      expected += msg;
      QCOMPARE(r.bytes, int(msg.size()));
      QCOMPARE(r.dueNs, first.dueNs + slot * 120 * kMs);
      QCOMPARE(r.dueNs - r.plannedWriteNs, LineTimeNs(r.bytes, 9600));
      QVERIFY(r.writeNs >= r.plannedWriteNs);
    }
    QCOMPARE(w.written[0].bytes, 51);
    QCOMPARE(got.toHex(' '), expected.toHex(' '));
  }

  // A stall of 500 ms (the event loop blocked) during playback. With music
  // alongside the rows after it are back on the original grid, the rows
  // whose time passed are skipped and counted, and none go out in a burst;
  // alone, the schedule starts afresh from the row sent after the stall and
  // every row is sent.
  void stallDuringPlayback_data() {
    QTest::addColumn<bool>("media");
    QTest::newRow("with music") << true;
    QTest::newRow("alone") << false;
  }
  void stallDuringPlayback() {
    QFETCH(bool, media);
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120, 120, 120, 120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    if (media) w.ChooseMedia();
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    QByteArray got = w.ReadMessages(4, 20000);
    const int before = w.written.size();
    const qint64 stallFrom = w.dlg->m_playClock.nsecsElapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const qint64 stallTo = w.dlg->m_playClock.nsecsElapsed();
    QTRY_VERIFY_WITH_TIMEOUT(w.written.size() >= before + 4, 20000);
    w.dlg->OnCommand(1041, Cmd::Button);
    got += w.pty.Read(100);

    // The rows on the line are those recorded, in order.
    const QList<Move> moves = Moves(got);
    QCOMPARE(moves.size(), w.written.size());
    const WrittenRow& first = w.written.first();
    int ch1 = 125;
    for (int i = 0; i < w.written.size(); ++i) {
      const WrittenRow& r = w.written[i];
      const int slot = i + r.skippedBefore;
      ch1 = moves[i].items.count(0) ? moves[i].items.at(0) : ch1;  // unchanged: no item
      QCOMPARE(ch1, 10 * (slot % 6 + 1));
      if (i > 0) QVERIFY2(r.writeNs - w.written[i - 1].writeNs >= 20 * kMs, qPrintable(QString::number(i)));
      if (media) QCOMPARE(r.dueNs, first.dueNs + slot * 120 * kMs);
      if (!media && i > 0) QVERIFY(r.dueNs - w.written[i - 1].dueNs >= 120 * kMs);
    }
    const int skipped = w.dlg->m_playTiming.skippedRows;
    if (!media) {
      QCOMPARE(skipped, 0);
      return;
    }
    QVERIFY2(skipped >= 3, qPrintable(QString::number(skipped)));
    // The first row written after the stall was due when the program came back
    // (or is the next one), not a row of the backlog.
    int after = 0;
    while (w.written[after].writeNs < stallTo) ++after;
    QVERIFY(after > 0 && w.written[after - 1].writeNs <= stallFrom);
    QVERIFY(w.written[after].dueNs > stallTo - 120 * kMs);
    QVERIFY(w.written[after].skippedBefore - w.written[after - 1].skippedBefore >= 3);
    QVERIFY(skipped >= w.written.last().skippedBefore);
  }

  // A row read and built but not yet written when playback stops is dropped:
  // nothing more goes out and the last-sent table never took it.
  void stoppingDropsARowNotYetWritten() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({2000, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.pty.Drain();
    w.dlg->OnCommand(1041, Cmd::Button);
    w.SleepUntil(10);
    w.dlg->OnTimer(1);  // row 1 goes out at once
    w.dlg->OnTimer(2);
    w.dlg->OnTimer(1);  // row 2 read ~2 s before it is due
    QVERIFY(w.dlg->m_playTiming.pending.has_value());
    QVERIFY(w.Timer(1));
    QCOMPARE(w.pty.Read(), QByteArray::fromHex("0264dc000aff"));  // falling code DC
    QCOMPARE(w.dlg->m_nLastSent, PoseWith(10));
    QCOMPARE(w.dlg->m_listRecords->GetSelectionMark(), 0);  // row 2 was taken
    w.dlg->OnCommand(1041, Cmd::Button);
    QVERIFY(!w.dlg->m_playTiming.pending.has_value());
    QVERIFY(!w.Timer(1));
    QCOMPARE(w.pty.Read(100), QByteArray());
    QCOMPARE(w.dlg->m_nLastSent, PoseWith(10));
  }

  // A row built before another sender moved a channel goes out built again,
  // against the table as it is when written: the bytes playback would always
  // have sent.
  void aRowBuiltEarlyFollowsAnotherSender() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({2000, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, Cmd::Button);
    w.SleepUntil(10);
    w.dlg->OnTimer(1);
    w.dlg->OnTimer(2);
    w.dlg->OnTimer(1);
    QVERIFY(w.dlg->m_playTiming.pending.has_value());
    w.pty.Drain();
    // The single-channel test moves channel 1 to 50 over 201 ms.
    w.dlg->Edit(1022)->setText(QStringLiteral("1"));
    w.dlg->Edit(1023)->setText(QStringLiteral("50"));
    w.dlg->OnCommand(1025, Cmd::Button);
    QCOMPARE(w.pty.Read(), QByteArray::fromHex("020ad10032ff"));
    w.dlg->OnTimer(1);  // the write
    // Channel 1 from 50 to 20 in 120 ms: 250 a second, falling code DF.
    QCOMPARE(w.pty.Read(), QByteArray::fromHex("0206df0014ff"));
    QCOMPARE(w.dlg->m_nLastSent, PoseWith(20));
    w.dlg->OnCommand(1041, Cmd::Button);
  }

  // An engine error while reading a row is reported once and halts the steps.
  void engineErrorHaltsTheSteps() {
    PlayWindow w;
    QVERIFY(w.Start());
    w.AddRows({120, 120});
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, Cmd::Button);
    CloseSequenceDatabase();
    w.pty.Drain();
    w.dlg->OnTimer(1);
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages.first().icon, MsgIcon::Stop);
    QVERIFY(!w.Timer(1) && !w.Timer(2));
    QCOMPARE(w.pty.Read(50), QByteArray());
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

  // 130 typed moves the slider to 6; once the slider is drawn the interval is 120.
  void typedIntervalSnapsToTheSlider() {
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
    QTRY_COMPARE(w.dlg->Edit(1042)->text(), QStringLiteral("120"));
    QCOMPARE(w.dlg->m_nInterval, 120);
    QCOMPARE(w.dlg->GetDlgItemText(kAngleDiffIds[12]), QStringLiteral("48"));
  }
};

QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"
