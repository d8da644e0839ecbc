// Live slider control: while it is on, timer 0 polls the sliders and sends the
// lowest channel that differs from what was last sent, one per tick.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"

#include "app/UiSeam.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "link/DialogTimers.h"
#include "res/Strings.h"
#include "res/Templates.h"

#include <QSlider>

// A linked channel's slider stays disabled: it shows the derived value.
void CPelmoraDlg::EnableChannelSliders(bool enable) {
  const ChannelPairs& pairs = ChannelPairsOf(*this);
  for (int k = 1; k <= 16; ++k) m_sliderCh[size_t(k - 1)]->setEnabled(enable && !IsLinked(pairs, ShownChannel(*this, k)));
}

void CPelmoraDlg::OnEnableSliders() {
  UpdateData(true);
  if (!m_bSlidersEnabled) {
    // The period is the time setting as it is now; later changes wait for the next enabling.
    m_timers->SetTimer(0, m_nTimeSet);
    SetDlgItemCaption(1003, Str::kLockSliders);
    m_bSlidersEnabled = true;
    EnableChannelSliders(true);
  } else {
    m_timers->KillTimer(0);
    SetDlgItemCaption(1003, Str::kEnableSliders);
    m_bSlidersEnabled = false;
    EnableChannelSliders(false);
  }
  UpdateData(false);
}

void CPelmoraDlg::OnChangeTimeSet() {
  UpdateData(true);
  if (m_nTimeSet < 5 || m_nTimeSet > 5000) {
    Ui().MessageBox(this, Str::T(Str::kTimeSetRange), MsgButtons::Ok, MsgIcon::None);
    m_nTimeSet = 5;
    UpdateData(false);
  }
}

// Every channel of every board back to its centre in config.ini (read
// afresh). One message goes now on each board's line; the rest follow through
// the polling while live control is on.
void CPelmoraDlg::OnReset() {
  m_iniFile.SetFileName(m_strConfigPath);
  const CIniSnapshot ini = m_iniFile.Read();  // the centres from one load
  Pose centres;
  for (int k = 1; k <= 16; ++k)
    centres[size_t(k - 1)] = ini.GetInt(Str::Name(Str::kChannelSection).arg(k), Str::Name(Str::kKeyCentre), 0);
  m_nPosCh = m_otherBoards->Any() ? m_otherBoards->ResetAll(centres, ini) : centres;  // the shown board's
  m_nValueCh = m_nPosCh;
  UpdateData(false);
  SendChangedChannel(centres);
  if (m_otherBoards->Any()) m_otherBoards->SendChangedChannels(m_nPosCh);
}
