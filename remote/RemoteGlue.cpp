#include "remote/RemoteGlue.h"

#include "remote/RemoteControl.h"
#include "remote/RemoteWindowHost.h"

bool CWindowRemoteTarget::Play() {
  if (m_window.RemoteIsPlaying()) return true;
  if (m_window.RemoteLineCount() <= 0) return false;
  if (m_window.RemoteSelectionMark() < 0) SelectLine(1);
  m_window.RemotePressAutoPlay();
  return m_window.RemoteIsPlaying();
}

void CWindowRemoteTarget::Stop() {
  if (m_window.RemoteIsPlaying()) m_window.RemotePressAutoPlay();
}

void CWindowRemoteTarget::Home() { m_window.RemoteHome(); }

void CWindowRemoteTarget::EmergencyStop() { m_window.RemoteEmergencyStop(); }

bool CWindowRemoteTarget::SelectLine(int line) {
  if (line < 1 || line > m_window.RemoteLineCount()) return false;
  m_window.RemoteClickLine(line - 1);
  return true;
}

RemoteStatus CWindowRemoteTarget::Status() {
  RemoteStatus s;
  const int rows = m_window.RemoteLineCount();
  if (rows < 0) return s;  // the window is not built yet
  s.playing = m_window.RemoteIsPlaying();
  // Playing: the row whose move the board is making (the selection is on the line sent next).
  const int played = m_window.RemoteRowBeingPlayed();
  s.line = (played >= 0 ? played : m_window.RemoteSelectionMark()) + 1;
  s.rows = rows;
  s.estop = m_window.RemoteEmergencyStopped();
  s.mediaMs = m_window.RemoteMediaMs();
  s.file = m_window.RemoteFileName();
  s.boards = m_window.RemoteBoards();
  s.sync = m_window.RemoteSync();
  return s;
}

namespace {

// The listeners and the target they drive, a child of the owner.
class CWindowRemote : public CRemoteControl {
 public:
  CWindowRemote(CRemoteWindowHost& window, QObject* owner) : CRemoteControl(m_target, owner), m_target(window) {}

 private:
  CWindowRemoteTarget m_target;
};

}  // namespace

QString StartWindowRemote(CRemoteWindowHost& window, QObject* owner, const RemoteOptions& options) {
  if (!options.Any()) return {};
  auto* remote = new CWindowRemote(window, owner);
  const QString why = remote->Start(options);
  if (!why.isEmpty()) delete remote;
  return why;
}
