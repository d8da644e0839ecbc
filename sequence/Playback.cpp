// Sequence playback: automatic playback on timers 1, 2 and 3, previous and
// next, the interval field with its slider, and the recommended angle
// differences.
//
// Timer 1 reads the selected row, selects the next and builds the row's
// message; the message goes out at its write time, early by its line time so
// that its end byte reaches the board when the row is due (in the same tick
// when that is close, else at a second tick of timer 1). Timer 2 waits 40 ms
// after a row and then starts timer 1 again. Timer 3 starts music alongside
// when the board makes its first move, then watches the music's position
// until it shows when the music really started, and the rows move with it.
// The moment each timer fires comes from the schedule
// (sequence/PlaySchedule.h), kept on m_playClock.
#include "app/PelmoraDlg.h"

#include "app/UiSeam.h"
#include "link/DialogTimers.h"
#include "link/LineTime.h"
#include "link/MSComm.h"
#include "res/Strings.h"
#include "sequence/PlaySchedule.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kLiveTimer = 0;
constexpr int kStepTimer = 1;
constexpr int kRescheduleTimer = 2;
constexpr int kMusicTimer = 3;
constexpr int kMusicWatchMs = 5;
constexpr qint64 kMusicWatchNs = PlaySchedule::kMaxMusicShiftNs;
constexpr int kAutoPlayButton = 1041;
constexpr int kEnableSlidersButton = 1003;
// A tick that finds no row selected waits at least this long for the next try.
constexpr int kIdleRetryMs = 10;

// Positions per second that bound the 13 rate classes, in display order.
constexpr int kAngleFactors[13] = {8, 10, 13, 17, 25, 50, 100, 150, 200, 250, 300, 350, 400};

// Selects the row after row k (the first after the last) and reads row k.
MotionRecord SelectNextAndRead(CPelmoraDlg& dlg, int k) {
  dlg.m_nPlayIndex = k >= dlg.m_listRecords->GetItemCount() - 1 ? 0 : k + 1;
  dlg.m_listRecords->SetSelectionMark(dlg.m_nPlayIndex);
  GoToRow(k);
  if (g_recordset.IsEOF()) g_recordset.MoveFirst();
  const MotionRecord row = ReadRecord();
  dlg.m_nRecordTime = row.stepTime;
  return row;
}

// Shows a pose in the sliders and the value edits (put into the window by the caller).
void ShowPose(CPelmoraDlg& dlg, const Pose& pose) {
  dlg.m_nPosCh = pose;
  dlg.m_nValueCh = pose;
}

qint64 Now(const CPelmoraDlg& dlg) { return dlg.m_playClock.nsecsElapsed(); }

void HoldUntil(const CPelmoraDlg& dlg, qint64 dueNs) {
  const qint64 hold = PlaySchedule::HoldNs(dueNs, Now(dlg));
  if (hold > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(hold));
}

// The rate the schedule counts the line at: the port's; 0 (a line that takes
// no time) when the compensation is off, which writes each row when due.
qint32 ScheduleBaud(const CPelmoraDlg& dlg) { return dlg.m_playTiming.compensateLine ? dlg.m_comm->BaudRate() : 0; }

// Music leads while it plays alongside the sequence: the media toggle that
// starts or resumes it is still to come, or it is playing.
bool MusicLeads(const CPelmoraDlg& dlg) {
  if (dlg.m_playTiming.musicPending) return dlg.m_bMediaStopped || dlg.m_bMediaPaused;
  return dlg.m_bMediaOpened && !dlg.m_bMediaStopped && !dlg.m_bMediaPaused;
}

// Music alongside starts (or resumes) at its time, and its position is then
// watched every few milliseconds, for up to five seconds, until it shows when
// the music really started.
void StartMusic(CPelmoraDlg& dlg) {
  PlayTiming& t = dlg.m_playTiming;
  dlg.m_timers->KillTimer(kMusicTimer);
  HoldUntil(dlg, t.musicDueNs);
  // A medium opened now starts from 0; a paused one from where it was held.
  const qint64 from = dlg.m_bMediaStopped ? 0 : dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION);
  t.musicPending = false;
  t.musicStartedNs = Now(dlg);
  dlg.OnMediaPlayPause();
  if (!MusicLeads(dlg)) return;  // the toggle paused a medium that was playing
  t.musicWatch = true;
  t.musicFromMs = from;
  t.musicWatchUntilNs = t.musicStartedNs + kMusicWatchNs;
  dlg.m_timers->SetTimer(kMusicTimer, kMusicWatchMs);
}

// The media toggle now if it is due within a tick's hold, else on timer 3.
void StartMusicWhenDue(CPelmoraDlg& dlg) {
  if (PlaySchedule::WriteNow(dlg.m_playTiming.musicDueNs, Now(dlg)))
    StartMusic(dlg);
  else
    dlg.m_timers->SetTimer(kMusicTimer, PlaySchedule::StepTimerPeriodMs(dlg.m_playTiming.musicDueNs, Now(dlg)));
}

// The music started `shift` later than planned (earlier when negative): the
// rows still to come move with it, and the timer waiting for the next row is
// set again.
void ShiftRows(CPelmoraDlg& dlg, qint64 shift) {
  PlayTiming& t = dlg.m_playTiming;
  t.musicShiftNs = shift;
  dlg.m_nNextRowDueNs += shift;
  const qint32 baud = ScheduleBaud(dlg);
  if (t.pending) {
    t.pending->dueNs += shift;
    t.pending->writeNs =
        PlaySchedule::WriteTimeNs(t.pending->dueNs, LineTimeNs(t.pending->move.bytes.size(), baud), t.lineFreeNs);
    dlg.m_timers->SetTimer(kStepTimer, PlaySchedule::StepTimerPeriodMs(t.pending->writeNs, Now(dlg)));
  } else if (dlg.m_timers->IsRunning(kStepTimer)) {
    const qint64 read = PlaySchedule::ReadDueNs(dlg.m_nNextRowDueNs, LineTimeNs(kLongestTimedMoveBytes, baud));
    dlg.m_timers->SetTimer(kStepTimer, PlaySchedule::PeriodMs(read, Now(dlg)));
  }
}

void WatchMusic(CPelmoraDlg& dlg) {
  PlayTiming& t = dlg.m_playTiming;
  const qint64 played = qint64(dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION)) - t.musicFromMs;
  const qint64 now = Now(dlg);
  const std::optional<qint64> shift = PlaySchedule::MusicShiftNs(t.musicDueNs, now, played);
  const bool leads = MusicLeads(dlg);
  if (!shift && leads && now < t.musicWatchUntilNs) return;  // not yet
  t.musicWatch = false;
  dlg.m_timers->KillTimer(kMusicTimer);
  if (shift && *shift != 0 && leads) ShiftRows(dlg, *shift);
}

// The row read and built before goes out at its write time; then the pose is
// shown, the next row planned and timer 2 started.
void WritePendingRow(CPelmoraDlg& dlg) {
  PlayTiming& timing = dlg.m_playTiming;
  PlayTiming::Pending row = std::move(*timing.pending);
  timing.pending.reset();
  HoldUntil(dlg, row.writeNs);
  const qint64 writeNs = Now(dlg);
  dlg.SendPrepared(row.move);
  const qint32 baud = ScheduleBaud(dlg);
  // The bytes follow any still on the line; the line is free again once the
  // end byte has arrived.
  const qint64 endNs = PlaySchedule::EndByteNs(writeNs, LineTimeNs(row.move.bytes.size(), baud), timing.lineFreeNs);
  timing.lineFreeNs = endNs;
  timing.firstRow = false;
  if (timing.onRowWritten)
    timing.onRowWritten(
        WrittenRow{row.dueNs, row.writeNs, writeNs, endNs, int(row.move.bytes.size()), timing.skippedRows});

  const int t = row.move.stepTimeMs;
  ShowPose(dlg, row.move.pose);
  dlg.m_nInterval = t;
  dlg.m_nIntervalPos = t / 20;
  dlg.m_nStepTicks = t / 20;

  const PlaySchedule::Step step = PlaySchedule::PlanStep(
      row.dueNs, writeNs, endNs, t, LineTimeNs(kLongestTimedMoveBytes, baud), MusicLeads(dlg));
  dlg.m_nNextRowDueNs = step.nextRowDueNs;
  dlg.m_nRescheduleDueNs = step.rescheduleDueNs;
  dlg.m_timers->SetTimer(kRescheduleTimer, PlaySchedule::PeriodMs(dlg.m_nRescheduleDueNs, Now(dlg)));
}

}  // namespace

void CPelmoraDlg::OnAutoPlay() {
  UpdateData(true);
  if (m_bAutoPlay) {
    m_timers->KillTimer(kStepTimer);
    m_timers->KillTimer(kRescheduleTimer);
    m_timers->KillTimer(kMusicTimer);
    SetDlgItemCaption(kAutoPlayButton, Str::kAutoPlay);
    // A row read and not yet written is dropped; m_nLastSent never took it.
    m_playTiming.pending.reset();
    // A music start still waiting for the board is made now, so that stopping
    // leaves the media as it has always left them.
    if (m_playTiming.musicPending) {
      m_playTiming.musicPending = false;
      OnMediaPlayPause();
    }
    m_playTiming.musicWatch = false;
    // A medium that is playing is paused with the sequence; a stopped one is left alone.
    if (!m_bMediaStopped) {
      m_bMediaPaused = false;
      OnMediaPlayPause();
    }
    m_bAutoPlay = false;
    return;
  }
  if (m_listRecords->GetSelectionMark() < 0) {
    Ui().MessageBox(this, Str::T(Str::kSelectStart), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  SetDlgItemCaption(kAutoPlayButton, Str::kStop);
  // A chosen medium is started (resumed, or paused) by the play/pause toggle
  // once the first row is planned, at the moment of the board's first move
  // (plus m_nMediaLatencyMs): timer 3.
  m_playTiming.StartPlayback();
  m_playTiming.musicPending = m_bMediaOpened;
  // Live control is turned off; stopping playback does not turn it on again.
  m_timers->KillTimer(kLiveTimer);
  SetDlgItemCaption(kEnableSlidersButton, Str::kEnableSliders);
  m_bSlidersEnabled = false;
  EnableChannelSliders(false);
  // The schedule's clock starts here: the first row is written 10 ms from now.
  m_playClock.start();
  m_nNextRowDueNs = PlaySchedule::kFirstRowNs;
  m_nRescheduleDueNs = 0;
  m_timers->SetTimer(kStepTimer, PlaySchedule::StepTimerPeriodMs(m_nNextRowDueNs, Now(*this)));
  m_listRecords->setFocus(Qt::OtherFocusReason);
  m_bAutoPlay = true;
}

// Timer 1: reads the selected row, selects the next (wrapping after the last)
// and builds the row's message; the message goes out at its write time, in
// this tick or the next one of timer 1.
void CPelmoraDlg::OnPlaybackStep() {
  const qint32 baud = ScheduleBaud(*this);
  const qint64 longest = LineTimeNs(kLongestTimedMoveBytes, baud);
  const bool musicLeads = MusicLeads(*this);
  if (m_playTiming.pending) {
    m_timers->KillTimer(kStepTimer);
    const PlayTiming::Pending& row = *m_playTiming.pending;
    // A stall between the read and the write: with music leading, a row whose
    // time has passed is dropped (m_nLastSent never took it) and the row due
    // now is read instead; alone, it goes out late.
    if (!musicLeads || m_playTiming.firstRow ||
        !PlaySchedule::RowPassed(row.dueNs, LineTimeNs(row.move.bytes.size(), baud), row.move.stepTimeMs,
                                 Now(*this), m_playTiming.lineFreeNs, longest)) {
      WritePendingRow(*this);
      return;
    }
    ++m_playTiming.skippedRows;
    m_nNextRowDueNs = row.dueNs + PlaySchedule::RowSpacingNs(row.move.stepTimeMs);
    m_playTiming.pending.reset();
  }
  const int k = m_listRecords->GetSelectionMark();
  if (k < 0) {
    // Nothing selected: try again at the next tick.
    if (m_timers->Period(kStepTimer) < kIdleRetryMs) m_timers->SetTimer(kStepTimer, kIdleRetryMs);
    return;
  }
  // Timer 1 stops before the row is read: should the engine fail, the error
  // is reported once and playback halts instead of failing at every tick.
  m_timers->KillTimer(kStepTimer);
  MotionRecord row = SelectNextAndRead(*this, k);
  PreparedMove move = PreparePoseWithRamp(row.positions);
  qint64 line = LineTimeNs(move.bytes.size(), baud);
  qint64 due = m_nNextRowDueNs;
  qint64 write = 0;
  if (m_playTiming.firstRow) {
    // The first row goes out at once; its end byte is the anchor, and the
    // music alongside is timed against it (a toggle that pauses a medium
    // already playing has nothing to agree with).
    const PlaySchedule::Start start = PlaySchedule::PlanStart(Now(*this), line, musicLeads ? m_nMediaLatencyMs : 0);
    due = start.dueNs;
    write = start.writeNs;
    if (m_playTiming.musicPending) m_playTiming.musicDueNs = start.musicNs;
  } else {
    // With music leading, rows whose time has passed are skipped (never sent
    // in a burst) until the row due now; they are read for their step times
    // and built against the table as it is, which they leave unchanged.
    while (musicLeads &&
           PlaySchedule::RowPassed(due, line, row.stepTime, Now(*this), m_playTiming.lineFreeNs, longest)) {
      ++m_playTiming.skippedRows;
      due += PlaySchedule::RowSpacingNs(row.stepTime);
      row = SelectNextAndRead(*this, m_listRecords->GetSelectionMark());
      move = PreparePoseWithRamp(row.positions);
      line = LineTimeNs(move.bytes.size(), baud);
    }
    write = PlaySchedule::WriteTimeNs(due, line, m_playTiming.lineFreeNs);
  }
  m_nNextRowDueNs = due;
  m_playTiming.pending = PlayTiming::Pending{std::move(move), due, write};

  const bool musicFirst = m_playTiming.musicPending && m_playTiming.musicDueNs < write;
  if (musicFirst) StartMusicWhenDue(*this);
  if (PlaySchedule::WriteNow(write, Now(*this)))
    WritePendingRow(*this);
  else
    m_timers->SetTimer(kStepTimer, PlaySchedule::StepTimerPeriodMs(write, Now(*this)));
  if (m_playTiming.musicPending && !musicFirst) StartMusicWhenDue(*this);
}

// Timer 2: the wait after a row is over; timer 1 fires when the next row is to be read.
void CPelmoraDlg::OnPlaybackReschedule() {
  m_timers->KillTimer(kRescheduleTimer);
  const qint64 longest = LineTimeNs(kLongestTimedMoveBytes, ScheduleBaud(*this));
  m_timers->SetTimer(kStepTimer, PlaySchedule::PeriodMs(PlaySchedule::ReadDueNs(m_nNextRowDueNs, longest), Now(*this)));
}

// Timer 3: music alongside starts (or resumes) as the board makes its first
// move, shifted by m_nMediaLatencyMs; then the rows move with the music once
// its position shows when it really started.
void CPelmoraDlg::OnPlaybackMusic() {
  if (m_playTiming.musicPending)
    StartMusic(*this);
  else if (m_playTiming.musicWatch)
    WatchMusic(*this);
  else
    m_timers->KillTimer(kMusicTimer);
}

// Sends the selected row and selects the one after it (the first after the last).
void CPelmoraDlg::OnNext() {
  const int k = m_listRecords->GetSelectionMark();
  if (k < 0) {
    Ui().MessageBox(this, Str::T(Str::kSelectStart), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  const MotionRecord row = SelectNextAndRead(*this, k);
  SendPoseWithRamp(row.positions);
  ShowPose(*this, row.positions);
  UpdateData(false);
}

// Sends the selected row and selects the one before it (the last before the
// first). The move takes the step time of the row last read.
void CPelmoraDlg::OnPrevious() {
  const int k = m_listRecords->GetSelectionMark();
  if (k < 0) {
    Ui().MessageBox(this, Str::T(Str::kSelectStart), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  m_nPlayIndex = k == 0 ? m_listRecords->GetItemCount() - 1 : k - 1;
  m_listRecords->SetSelectionMark(m_nPlayIndex);
  GoToRow(k);
  if (g_recordset.IsBOF()) g_recordset.MoveLast();
  const Pose pose = ReadRecord().positions;
  SendPoseWithRamp(pose);
  ShowPose(*this, pose);
  UpdateData(false);
}

// The 13 recommended angle differences and the slider follow the interval.
void CPelmoraDlg::OnChangeInterval() {
  UpdateData(true);
  for (size_t i = 0; i < 13; ++i) m_strAngleDiff[i] = QString::number(qint64(m_nInterval) * kAngleFactors[i] / 1000);
  m_nIntervalPos = m_nInterval / 20;
  UpdateData(false);  // the slider holds the position within 6..250
}

// Each drawing of the interval slider makes the interval 20 x its position.
void CPelmoraDlg::OnDrawIntervalSlider() {
  UpdateData(true);
  m_nInterval = m_nIntervalPos * 20;
  UpdateData(false);
  OnChangeInterval();
}
