// The window's senders, through the board writer (link/BoardWriter.h), the
// one owner of the last-sent table, of the channels the board is not known to
// hold and of every write to the line.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"

#include "link/BoardWriter.h"

void CPelmoraDlg::SendChangedChannel(const Pose& pose) { m_writer->SendChangedChannel(pose); }

void CPelmoraDlg::SendPoseWithRamp(const Pose& pose) { m_writer->SendPoseWithRamp(pose, m_nRecordTime); }

// The single-channel test: channel, position and speed from the window.
void CPelmoraDlg::OnSend() {
  if (!UpdateData(true)) return;  // its message has been shown; nothing is sent
  if (m_nChannel <= kChannelCount) {
    m_writer->SendTestItem(m_nChannel - 1, m_nCommand, m_nSpeed);
  } else if (CBoardWriter* board = m_otherBoards->Writer((m_nChannel - 1) / kChannelCount + 1)) {
    board->SendTestItem((m_nChannel - 1) % kChannelCount, m_nCommand, m_nSpeed);  // on that board's line
  }
}
