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
  m_nLastSent[size_t(k - 1)] = WirePosition(pose[size_t(k - 1)]);  // what the board was sent
  m_bNotSent[size_t(k - 1)] = false;
  m_comm->SetOutput(BuildDirect(k - 1, pose[size_t(k - 1)]));
}

void CPelmoraDlg::SendPoseWithRamp(const Pose& pose) {
  m_comm->SetOutput(BuildTimedMoveResending(pose, m_nLastSent, m_bNotSent, m_nRecordTime));
}

PreparedMove CPelmoraDlg::PreparePoseWithRamp(const Pose& pose) const {
  PreparedMove move;
  move.pose = pose;
  move.stepTimeMs = m_nRecordTime;
  move.base = move.after = m_nLastSent;
  move.baseNotSent = move.afterNotSent = m_bNotSent;
  move.bytes = BuildTimedMoveResending(pose, move.after, move.afterNotSent, m_nRecordTime);
  return move;
}

// The bytes are those SendPoseWithRamp would send now: should another sender
// (or a reconnection) have changed the tables since the move was built, it is
// built again.
void CPelmoraDlg::SendPrepared(PreparedMove& move) {
  if (move.base != m_nLastSent || move.baseNotSent != m_bNotSent) {
    move.base = move.after = m_nLastSent;
    move.baseNotSent = move.afterNotSent = m_bNotSent;
    move.bytes = BuildTimedMoveResending(move.pose, move.after, move.afterNotSent, move.stepTimeMs);
  }
  m_nLastSent = move.after;
  m_bNotSent = move.afterNotSent;
  m_comm->SetOutput(move.bytes);
}

// The single-channel test: channel, position and speed from the window.
void CPelmoraDlg::OnSend() {
  if (!UpdateData(true)) return;  // its message has been shown; nothing is sent
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(WireDuration(m_nSpeed)));
  const size_t ch = size_t(m_nChannel - 1);
  AppendItemResending(msg, m_nChannel - 1, m_nCommand, m_nLastSent[ch], m_bNotSent[ch], m_nSpeed);
  msg.append(char(kEndOfMessage));
  m_comm->SetOutput(msg);
}
