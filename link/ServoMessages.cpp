// The three senders: every message is built against m_nLastSent, which they
// alone change.
#include "app/PelmoraDlg.h"

#include "link/MSComm.h"

void CPelmoraDlg::SendChangedChannel(const Pose& pose) {
  const int k = LowestChangedChannel(pose, m_nLastSent);
  if (k < 0) return;
  m_nLastSent[size_t(k - 1)] = WirePosition(pose[size_t(k - 1)]);  // what the board was sent
  m_comm->SetOutput(BuildDirect(k - 1, pose[size_t(k - 1)]));
}

void CPelmoraDlg::SendPoseWithRamp(const Pose& pose) {
  m_comm->SetOutput(BuildTimedMove(pose, m_nLastSent, m_nRecordTime));
}

PreparedMove CPelmoraDlg::PreparePoseWithRamp(const Pose& pose) const {
  PreparedMove move;
  move.pose = pose;
  move.stepTimeMs = m_nRecordTime;
  move.base = move.after = m_nLastSent;
  move.bytes = BuildTimedMove(pose, move.after, m_nRecordTime);
  return move;
}

// The bytes are those SendPoseWithRamp would send now: should another sender
// have changed the table since the move was built, it is built again.
void CPelmoraDlg::SendPrepared(PreparedMove& move) {
  if (move.base != m_nLastSent) {
    move.base = move.after = m_nLastSent;
    move.bytes = BuildTimedMove(move.pose, move.after, move.stepTimeMs);
  }
  m_nLastSent = move.after;
  m_comm->SetOutput(move.bytes);
}

// The single-channel test: channel, position and speed from the window.
void CPelmoraDlg::OnSend() {
  if (!UpdateData(true)) return;  // its message has been shown; nothing is sent
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(m_nSpeed / 20));
  AppendItem(msg, m_nChannel - 1, m_nCommand, m_nLastSent[size_t(m_nChannel - 1)], m_nSpeed);
  msg.append(char(kEndOfMessage));
  m_comm->SetOutput(msg);
}
