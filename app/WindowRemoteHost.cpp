// The window as the remote control's host (remote/RemoteWindowHost.h): its
// record list, its automatic playback and its own handlers.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "res/Templates.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "sync/WindowSync.h"

#include <QAction>
#include <QFileInfo>

namespace {
constexpr int kAutoPlayButton = 1041;  // "自动播放" / "停止"
}

bool CPelmoraDlg::RemoteIsPlaying() { return m_playback->IsPlaying(); }

// -1 means there is no list, as distinct from 0 for an empty one.
int CPelmoraDlg::RemoteLineCount() { return m_listRecords ? m_listRecords->GetItemCount() : -1; }

int CPelmoraDlg::RemoteSelectionMark() { return m_listRecords ? m_listRecords->GetSelectionMark() : -1; }

int CPelmoraDlg::RemoteRowBeingPlayed() { return m_playback->RowBeingSent(); }

// OnRecordListClick is given no index, so the selection mark has to be set before the click is
// dispatched.
void CPelmoraDlg::RemoteClickLine(int index) {
  if (!m_listRecords) return;
  m_listRecords->SetSelectionMark(index);
  Dispatch([this] { OnRecordListClick(); }, CmdSource::Other);
}

// Takes the same path as the button, which both starts and stops playback; a caller that wants one
// of the two must ask RemoteIsPlaying first.
void CPelmoraDlg::RemotePressAutoPlay() { OnCommand(kAutoPlayButton, CmdSource::Button); }

// Triggers the menu's own action, so whatever is connected to it runs as for a click there.
void CPelmoraDlg::RemoteHome() {
  if (QAction* a = MenuAction(ID_HOME)) a->trigger();
}

void CPelmoraDlg::RemoteEmergencyStop() {
  if (QAction* a = MenuAction(ID_EMERGENCY_STOP)) a->trigger();
}

std::vector<RemoteStatus::Board> CPelmoraDlg::RemoteBoards() { return m_otherBoards->Status(*m_comm); }

// Empty when the window has no sync object, or when that object has nothing to report.
std::optional<RemoteStatus::Sync> CPelmoraDlg::RemoteSync() {
  const CWindowSync* sync = FindWindowSync(*this);
  return sync ? sync->RemoteSync() : std::nullopt;
}

bool CPelmoraDlg::RemoteEmergencyStopped() { return m_playback->EmergencyStopped(); }

// Stopped media counts as position 0 without a query to the player.
qint64 CPelmoraDlg::RemoteMediaMs() {
  return m_bMediaStopped ? 0 : qint64(QueryMediaStatus(MCI_STATUS_POSITION));
}

QString CPelmoraDlg::RemoteFileName() { return QFileInfo(m_strDbPath).fileName(); }
