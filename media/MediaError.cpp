// A medium that cannot play: the media service says why, the operator is told
// once, naming the file, and the player strip goes back to how it was before
// any medium was chosen (idle, no file, play disabled), so that neither Play
// nor automatic playback tries the same file again unasked.
#include "app/PelmoraDlg.h"

#include "app/UiSeam.h"
#include "media/MediaService.h"
#include "res/Strings.h"
#include "res/StringsRobust.h"

#include <QPushButton>

void CPelmoraDlg::OnMediaError(MCIDEVICEID device, const QString& reason) {
  // Only the medium now started counts: a device closed since (stopped, or
  // another file opened) is no longer the operator's concern. The first
  // report stops the player, so later reports of the same device are dropped.
  if (m_bMediaStopped || device != m_wMediaDevice) return;
  const QString file = m_strMediaPath;
  OnMediaStop();  // timer 4 off, device closed, "播放", position 0, "0 ms"
  m_bMediaOpened = false;
  m_strMediaPath.clear();
  m_strMediaName = Str::T(Str::kNoMedia);
  m_btnPlay->setEnabled(false);
  UpdateData(false);
  Ui().MessageBox(this, Str::T(Str::kMediaCannotPlay).arg(file, reason), MsgButtons::Ok, MsgIcon::Warning);
}
