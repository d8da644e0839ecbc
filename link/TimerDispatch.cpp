// One handler for every timer of the window, by id. Automatic playback has
// no timer here: it runs on a thread of its own (sequence/PlaybackEngine.h).
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "link/BoardWriter.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"

void CPelmoraDlg::OnTimer(int nIDEvent) {
  RunInBackground([this, nIDEvent] {
        UpdateData(true);
        switch (nIDEvent) {
          case 0:  // live control: the polling tick, linked channels derived
            if (m_otherBoards->Shown() != 1) {  // another board shown: its own line, its own channels
              m_nValueCh = m_nPosCh;
              if (CBoardWriter* w = m_otherBoards->ShownWriter()) w->SendChangedChannel(m_nPosCh);
              break;
            }
            ApplyLinks(m_nPosCh, ChannelPairsOf(*this));
            m_nValueCh = m_nPosCh;
            SendChangedChannel(m_nPosCh);  // the pose the sliders show
            break;
          case 4: OnMediaTick(); break;
          default: break;
        }
        UpdateData(false);
  });
}
