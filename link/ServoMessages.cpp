// The three senders: every message is built against m_nLastSent, which they
// alone change. A channel flagged in m_bNotSent (the board is not known to
// hold it) counts as changed; with no flag set the bytes are those of the
// plain builders.
#include "app/PelmoraDlg.h"

#include "link/MSComm.h"
#include "link/NotYetSent.h"

void CPelmoraDlg::SendChangedChannel(const Pose& pose) {
  const int k = LowestChannelToSend(pose, m_nLastSent, m_bNotSent);
  if (k < 0) return;
  m_nLastSent[size_t(k - 1)] = pose[size_t(k - 1)];
  m_bNotSent[size_t(k - 1)] = false;
  m_comm->SetOutput(BuildDirect(k - 1, pose[size_t(k - 1)]));
}

void CPelmoraDlg::SendPoseWithRamp(const Pose& pose) {
  m_comm->SetOutput(BuildTimedMoveResending(pose, m_nLastSent, m_bNotSent, m_nRecordTime));
}

// The single-channel test: channel, position and speed from the window.
void CPelmoraDlg::OnSend() {
  if (!UpdateData(true)) return;  // its message has been shown; nothing is sent
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(m_nSpeed / 20));
  const size_t ch = size_t(m_nChannel - 1);
  AppendItemResending(msg, m_nChannel - 1, m_nCommand, m_nLastSent[ch], m_bNotSent[ch], m_nSpeed);
  msg.append(char(kEndOfMessage));
  m_comm->SetOutput(msg);
}
