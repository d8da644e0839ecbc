#include "media/MediaSeek.h"

#include "app/PelmoraDlg.h"

#include <QLineEdit>

#include <algorithm>
#include <climits>

namespace {
constexpr int kJumpEdit = 1048, kJumpButton = 1114, kPlayButton = 1112;
}  // namespace

void SeekMedium(CPelmoraDlg& dlg, qint64 ms) {
  const qint64 target = std::clamp<qint64>(ms, 0, INT32_MAX);
  dlg.Edit(kJumpEdit)->setText(QString::number(target));
  // Started first (open, play from 0, the position tick), then moved and held.
  if (dlg.m_bMediaStopped && dlg.m_bMediaOpened) dlg.OnCommand(kPlayButton, CPelmoraDlg::CmdSource::Other);
  dlg.OnCommand(kJumpButton, CPelmoraDlg::CmdSource::Other);
  if (!dlg.m_bMediaStopped) {
    // The place is shown at once, not only at the next tick.
    dlg.m_nMediaPos = int(target / 20);
    dlg.UpdateData(false);
  }
}
