// A medium that cannot play: the media service says why, the operator is told
// once, naming the file, and the player strip goes back to the medium chosen
// before it (held where it stood), or, with none, to how it was before any
// medium was chosen (idle, no file, play disabled), so that neither Play nor
// automatic playback tries the same file again unasked.
#include "app/PelmoraDlg.h"

#include "app/UiSeam.h"
#include "link/DialogTimers.h"
#include "media/MediaFallback.h"
#include "media/MediaService.h"
#include "res/Templates.h"
#include "res/Strings.h"
#include "res/StringsRobust.h"

#include <QPushButton>
#include <QSlider>

namespace {
constexpr int kMediaTimerId = 4;  // the position tick, as the player starts it
constexpr int kMediaTickMs = 20;
}  // namespace

// The medium chosen before is chosen again; one that was playing or paused
// is opened again and held paused where it stood.
static void TakeBackMedium(CPelmoraDlg& d, const MediaBefore& before) {
  d.m_strMediaPath = d.m_strMediaName = before.path;
  d.m_bMediaOpened = true;
  d.m_btnPlay->setEnabled(true);
  if (!before.started) return;
  d.m_wMediaDevice = d.m_media->Open(d.m_strMediaPath);
  d.m_media->SetTimeFormatMs(d.m_wMediaDevice);
  d.m_nMediaLength = d.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_LENGTH);
  d.m_nMediaFrom = 0;
  d.m_nMediaTo = d.m_nMediaLength;
  d.m_media->Play(d.m_wMediaDevice, before.positionMs, d.m_nMediaTo);
  d.m_media->Pause(d.m_wMediaDevice);
  d.m_sliderMedia->setRange(0, int(d.m_nMediaLength / 20));
  d.m_bMediaStopped = false;
  d.m_bMediaPaused = true;
  d.m_nMediaPos = int(before.positionMs / 20);
  d.m_strMediaTime = QStringLiteral("%1 ms").arg(qint64(d.m_nMediaPos) * 20);
  d.m_timers->SetTimer(kMediaTimerId, kMediaTickMs);
}

void CPelmoraDlg::OnMediaError(MCIDEVICEID device, const QString& reason) {
  // Only the medium now started counts: a device closed since (stopped, or
  // another file opened) is no longer the operator's concern. The first
  // report stops the player, so later reports of the same device are dropped.
  if (m_bMediaStopped || device != m_wMediaDevice) return;
  const QString file = m_strMediaPath;
  OnMediaStop();  // timer 4 off, device closed, "播放", position 0, "0 ms"
  QString text = Str::T(Str::kMediaCannotPlay).arg(file, reason);
  const std::optional<MediaBefore> before = m_mediaFallback->Take();
  if (before && before->path != file) {
    TakeBackMedium(*this, *before);
    text += Str::T(Str::kMediaKeptBefore).arg(before->path);
  } else {
    m_bMediaOpened = false;
    m_strMediaPath.clear();
    m_strMediaName = Str::T(Str::kNoMedia);
    m_btnPlay->setEnabled(false);
  }
  UpdateData(false);
  Ui().MessageBox(this, text, MsgButtons::Ok, MsgIcon::Warning);
}

