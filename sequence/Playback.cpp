// Sequence playback: automatic playback on timers 1 and 2, previous and next,
// the interval field with its slider, and the recommended angle differences.
//
// Timer 1 sends the selected row and selects the next; timer 2 waits 40 ms
// after it and then starts timer 1 again. The moment each timer fires comes
// from the schedule (sequence/PlaySchedule.h), kept on m_playClock.
#include "app/PelmoraDlg.h"

#include "app/UiSeam.h"
#include "link/DialogTimers.h"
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

}  // namespace

void CPelmoraDlg::OnAutoPlay() {
  UpdateData(true);
  if (m_bAutoPlay) {
    m_timers->KillTimer(kStepTimer);
    m_timers->KillTimer(kRescheduleTimer);
    SetDlgItemText(kAutoPlayButton, Str::T(Str::kAutoPlay));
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
  SetDlgItemText(kAutoPlayButton, Str::T(Str::kStop));
  if (m_bMediaOpened) OnMediaPlayPause();
  // Live control is turned off; stopping playback does not turn it on again.
  m_timers->KillTimer(kLiveTimer);
  SetDlgItemText(kEnableSlidersButton, Str::T(Str::kEnableSliders));
  m_bSlidersEnabled = false;
  EnableChannelSliders(false);
  // The schedule's clock starts here: the first row is due 10 ms from now.
  m_playClock.start();
  m_nNextRowDueNs = PlaySchedule::kFirstRowNs;
  m_nRescheduleDueNs = 0;
  m_timers->SetTimer(kStepTimer, PlaySchedule::StepTimerPeriodMs(m_nNextRowDueNs, m_playClock.nsecsElapsed()));
  m_listRecords->setFocus(Qt::OtherFocusReason);
  m_bAutoPlay = true;
}

// Timer 1: sends the selected row and selects the next, wrapping after the last.
void CPelmoraDlg::OnPlaybackStep() {
  const int k = m_listRecords->GetSelectionMark();
  if (k < 0) {
    // Nothing selected: try again at the next tick.
    if (m_timers->Period(kStepTimer) < kIdleRetryMs) m_timers->SetTimer(kStepTimer, kIdleRetryMs);
    return;
  }
  // Timer 1 stops before the row is read: should the engine fail, the error
  // is reported once and playback halts instead of failing at every tick.
  m_timers->KillTimer(kStepTimer);
  const MotionRecord row = SelectNextAndRead(*this, k);
  // Timer 1 fires a moment early; the row leaves when it is due.
  const qint64 hold = PlaySchedule::HoldNs(m_nNextRowDueNs, m_playClock.nsecsElapsed());
  if (hold > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(hold));
  SendPoseWithRamp(row.positions);
  const qint64 now = m_playClock.nsecsElapsed();

  ShowPose(*this, row.positions);
  m_nInterval = row.stepTime;
  m_nIntervalPos = row.stepTime / 20;
  m_nStepTicks = row.stepTime / 20;

  const PlaySchedule::Step step = PlaySchedule::PlanStep(m_nNextRowDueNs, now, row.stepTime);
  m_nNextRowDueNs = step.nextRowDueNs;
  m_nRescheduleDueNs = step.rescheduleDueNs;
  m_timers->SetTimer(kRescheduleTimer, PlaySchedule::PeriodMs(m_nRescheduleDueNs, m_playClock.nsecsElapsed()));
}

// Timer 2: the wait after a row is over; timer 1 fires when the next row is due.
void CPelmoraDlg::OnPlaybackReschedule() {
  m_timers->KillTimer(kRescheduleTimer);
  m_timers->SetTimer(kStepTimer, PlaySchedule::StepTimerPeriodMs(m_nNextRowDueNs, m_playClock.nsecsElapsed()));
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
