/*
 * Restarts playback at row 0 through the window's own OnAutoPlay toggle, and gives the menu action
 * its key.
 */
#include "sequence/PlayFromStart.h"

#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "res/StringsDetours.h"
#include "res/Templates.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"

#include <QAction>

void SetUpPlayFromStart(CPelmoraDlg& dlg) {
  if (QAction* a = dlg.MenuAction(ID_PLAY_FROM_START)) {
    a->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Space));
    a->setShortcutContext(Qt::WindowShortcut);
  }
}

void OnPlayFromStart(CPelmoraDlg& dlg) {
  // OnAutoPlay toggles: without this call, the one at the end would stop a running playback
  // instead of starting it at row 0.
  if (dlg.m_playback->IsPlaying()) dlg.OnAutoPlay();  // 停止 first
  if (dlg.m_listRecords->GetItemCount() == 0) {
    Ui().MessageBox(&dlg, Str::T(Str::kNoRowsToPlay), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  dlg.m_listRecords->SetSelectionMark(0);
  dlg.OnAutoPlay();
}
