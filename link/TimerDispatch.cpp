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
            ApplyWindowLinks(*this);  // a link may join two boards
            m_nValueCh = m_nPosCh;
            if (m_otherBoards->Any()) {
              SendLivePoses();
              break;
            }
            SendChangedChannel(m_nPosCh);  // the pose the sliders show
            break;
          case 4: OnMediaTick(); break;
          default: break;
        }
        UpdateData(false);
  });
}

// With boards beyond board 1: the shown board's line gets its lowest channel
// to send, and so does each other board that holds a linked channel (a
// slider of the shown board may move it); the others wait until shown.
void CPelmoraDlg::SendLivePoses() {
  const ChannelPairs& pairs = ChannelPairsOf(*this);
  const int shown = m_otherBoards->Shown();
  if (shown == 1 || BoardHasLinks(pairs, 1)) SendChangedChannel(m_otherBoards->Board1Pose(m_nPosCh));
  const std::vector<int> extra = m_otherBoards->ExtraNow(m_nPosCh);
  for (int board : m_otherBoards->Numbers()) {
    if (board == 1 || (board != shown && !BoardHasLinks(pairs, board))) continue;
    if (CBoardWriter* w = m_otherBoards->Writer(board)) {
      Pose p;
      for (size_t i = 0; i < p.size(); ++i) p[i] = extra[size_t(kChannelCount * (board - 2)) + i];
      w->SendChangedChannel(p);
    }
  }
}
