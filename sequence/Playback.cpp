// STUB: replaced by sequence playback.
#include "app/PelmoraDlg.h"
void CPelmoraDlg::OnAutoPlay() {}
void CPelmoraDlg::OnPlaybackStep() {}
void CPelmoraDlg::OnPlaybackReschedule() {}
void CPelmoraDlg::OnNext() {}
void CPelmoraDlg::OnPrevious() {}
void CPelmoraDlg::OnChangeInterval() {}
void CPelmoraDlg::OnDrawIntervalSlider() {}
