// Sequence playback: automatic playback, previous and next, the interval
// field with its slider, and the recommended angle differences.
//
// Automatic playback runs apart from the window (sequence/PlaybackEngine.h,
// shown by sequence/PlaybackGlue.h): the rows go out on a thread of their own,
// and the window shows each row sent when it can. The timers 1 and 2 of the
// old step and reschedule (and timer 3 of the music start) are gone: the
// engine's thread does their work on a monotonic clock; OnAutoPlay starts and
// stops it.
#include "app/PelmoraDlg.h"

#include "app/UiSeam.h"
#include "link/BoardWriter.h"
#include "res/Strings.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"

#include <QSlider>
#include <algorithm>

namespace {

// Positions per second that bound the 13 rate classes, in display order.
constexpr int kAngleFactors[13] = {8, 10, 13, 17, 25, 50, 100, 150, 200, 250, 300, 350, 400};

// Selects the row after row k (the first after the last) and reads row k.
MotionRecord SelectNextAndRead(CPelmoraDlg& dlg, int k) {
  dlg.m_listRecords->SetSelectionMark(k >= dlg.m_listRecords->GetItemCount() - 1 ? 0 : k + 1);
  GoToRow(k);
  if (dlg.m_sequence->Rows().IsEOF()) dlg.m_sequence->Rows().MoveFirst();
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
  m_playback->Toggle();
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
  m_listRecords->SetSelectionMark(k == 0 ? m_listRecords->GetItemCount() - 1 : k - 1);
  GoToRow(k);
  if (m_sequence->Rows().IsBOF()) m_sequence->Rows().MoveLast();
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

// A drawing of the interval slider after the operator moved it makes the
// interval 20 x its position. The slider stands where the interval puts it
// (interval div 20, held within its range) until the operator moves it, so a
// drawing that finds it there leaves the interval as typed: 130 stays 130,
// and a typed 2000 is never rewritten on the way from its first digit.
void CPelmoraDlg::OnDrawIntervalSlider() {
  UpdateData(true);
  const int shown = std::clamp(m_nInterval / 20, m_sliderInterval->minimum(), m_sliderInterval->maximum());
  if (m_nIntervalPos == shown) return;
  m_nInterval = m_nIntervalPos * 20;
  UpdateData(false);
  OnChangeInterval();
}
