#include "remote/RemoteGlue.h"

#include "app/PelmoraDlg.h"
#include "sequence/PlaybackGlue.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteTarget.h"
#include "res/Templates.h"

#include <QAction>
#include "sequence/RecordList.h"

#include <QFileInfo>

namespace {

constexpr int kAutoPlayButton = 1041;

class CDialogRemoteTarget : public CRemoteTarget {
 public:
  explicit CDialogRemoteTarget(CPelmoraDlg& dlg) : m_dlg(dlg) {}

  // "自动播放" pressed while stopped; with no line selected, line 1 is
  // selected first (the button alone would ask for a line).
  bool Play() override {
    if (m_dlg.m_playback->IsPlaying()) return true;
    if (!m_dlg.m_listRecords || m_dlg.m_listRecords->GetItemCount() <= 0) return false;
    if (m_dlg.m_listRecords->GetSelectionMark() < 0) SelectLine(1);
    m_dlg.OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Button);
    return m_dlg.m_playback->IsPlaying();
  }
  // "停止": the same button while it plays.
  void Stop() override {
    if (m_dlg.m_playback->IsPlaying()) m_dlg.OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Button);
  }
  // As a click on the line in the record list.
  bool SelectLine(int line) override {
    if (!m_dlg.m_listRecords || line < 1 || line > m_dlg.m_listRecords->GetItemCount()) return false;
    m_dlg.m_listRecords->SetSelectionMark(line - 1);
    m_dlg.Dispatch([this] { m_dlg.OnRecordListClick(); }, CPelmoraDlg::CmdSource::Other);
    return true;
  }
  RemoteStatus Status() override {
    RemoteStatus s;
    if (!m_dlg.m_listRecords) return s;  // the window is not built yet
    s.playing = m_dlg.m_playback->IsPlaying();
    // Playing: the row whose move the board is making (the selection is on the line sent next).
    const int played = m_dlg.m_playback->RowBeingSent();
    s.line = (played >= 0 ? played : m_dlg.m_listRecords->GetSelectionMark()) + 1;
    s.rows = m_dlg.m_listRecords->GetItemCount();
    s.mediaMs = m_dlg.m_bMediaStopped ? 0 : qint64(m_dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION));
    s.file = QFileInfo(m_dlg.m_strDbPath).fileName();
    s.estop = m_dlg.m_playback->EmergencyStopped();
    return s;
  }
  // The 操作 menu's items, as the keys trigger them.
  void Home() override { Trigger(ID_HOME); }
  void EmergencyStop() override { Trigger(ID_EMERGENCY_STOP); }

 private:
  void Trigger(int id) {
    if (QAction* a = m_dlg.MenuAction(id)) a->trigger();
  }
  CPelmoraDlg& m_dlg;
};

// The listeners and the target they drive, a child of the window.
class CWindowRemote : public CRemoteControl {
 public:
  explicit CWindowRemote(CPelmoraDlg& dlg) : CRemoteControl(m_target, &dlg), m_target(dlg) {}

 private:
  CDialogRemoteTarget m_target;
};

}  // namespace

QString StartWindowRemote(CPelmoraDlg& dlg, const RemoteOptions& options) {
  if (!options.Any()) return {};
  auto* remote = new CWindowRemote(dlg);
  const QString why = remote->Start(options);
  if (!why.isEmpty()) delete remote;
  return why;
}
