// The media player strip of the main window: open a file, play and pause it,
// jump within it, stop it, and show its position every 20 ms (timer 4).
//
// Player states by the two flags (stopped, paused): Idle (true, false),
// Playing (false, false), Paused (false, true), and Idle with a pending pause
// (true, true), reached only by a jump while idle.
#include "app/PelmoraDlg.h"
#include "app/FileFolders.h"

#include "app/Captions.h"

#include "app/UiSeam.h"
#include "link/DialogTimers.h"
#include "media/MediaFallback.h"
#include "media/MediaService.h"
#include "res/Strings.h"
#include "sequence/SongGlue.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>

namespace {
constexpr int kMediaTimer = 4;
constexpr int kMediaTickMs = 20;
QString MsText(qint64 ms) { return QStringLiteral("%1 ms").arg(ms); }
}  // namespace

void CPelmoraDlg::OpenAndPlayMedia() {
  m_wMediaDevice = m_media->Open(m_strMediaPath);
  m_media->SetTimeFormatMs(m_wMediaDevice);
  m_nMediaLength = QueryMediaStatus(MCI_STATUS_LENGTH);
  m_nMediaFrom = 0;
  m_nMediaTo = m_nMediaLength;
  m_media->Play(m_wMediaDevice, m_nMediaFrom, m_nMediaTo);
}

quint32 CPelmoraDlg::QueryMediaStatus(int item) {
  switch (item) {
    case MCI_STATUS_LENGTH: return m_media->StatusLength(m_wMediaDevice);
    case MCI_STATUS_POSITION: return m_media->StatusPosition(m_wMediaDevice);
    default: return 0;
  }
}

// The play/pause toggle; automatic playback drives the player through it too.
void CPelmoraDlg::OnMediaPlayPause() {
  if (m_bMediaStopped) {
    SetCaption(m_btnPlay, Str::kPause);
    m_timers->SetTimer(kMediaTimer, kMediaTickMs);
    OpenAndPlayMedia();
    m_sliderMedia->setRange(0, int(m_nMediaLength / 20));
    m_bMediaStopped = false;
  } else if (!m_bMediaPaused) {
    SetCaption(m_btnPlay, Str::kPlay);
    m_media->Pause(m_wMediaDevice);
    m_bMediaPaused = true;
    UpdateData(false);
  } else {
    SetCaption(m_btnPlay, Str::kPause);
    m_media->Resume(m_wMediaDevice);
    m_bMediaPaused = false;
  }
}

// A length that was not known when playing started (an mp3 without a length
// header) sets the position slider's range and the end of play when it comes.
void CPelmoraDlg::OnMediaLengthKnown(MCIDEVICEID device, quint32 lengthMs) {
  if (m_bMediaStopped || device != m_wMediaDevice) return;
  m_nMediaLength = lengthMs;
  m_nMediaTo = lengthMs;
  m_sliderMedia->setRange(0, int(m_nMediaLength / 20));
}

void CPelmoraDlg::OnMediaOpen() {
  FileDialogRequest request;
  request.filter = Str::T(Str::kMediaFilter);
  request.allowMultiple = true;
  const QStringList chosen = FileDialogOfKind(this, request, DialogFolder::kMedia);
  if (chosen.isEmpty()) return;
  // Of several files picked at once, the first is taken. The open sequence
  // is made with the song the operator chose (a show's items, which open
  // their own music, write nothing into their files).
  KeepSongOfSequence(*m_sequence, chosen.first());
  OpenMediaFile(chosen.first());
}

void CPelmoraDlg::OpenMediaFile(const QString& path) {
  m_btnPlay->setEnabled(true);
  // The medium chosen until now is kept to go back to, should the new one
  // not play.
  if (m_bMediaOpened)
    m_mediaFallback->Keep({m_strMediaPath, !m_bMediaStopped,
                           m_bMediaStopped ? 0 : qint64(QueryMediaStatus(MCI_STATUS_POSITION))});
  m_strMediaPath = path;
  // As with the sequence dialogs, the current folder moves to the file's
  // folder; the board's data files are generated there.
  QDir::setCurrent(QFileInfo(m_strMediaPath).absolutePath());
  m_strMediaName = m_strMediaPath;
  m_bMediaOpened = true;
  if (!m_bMediaStopped) {
    // The medium that was started is closed; the next Play opens the new file.
    // The position tick goes on and shows 0 until then.
    m_bMediaStopped = true;
    m_media->Close(m_wMediaDevice);
    SetCaption(m_btnPlay, Str::kPlay);
    m_bMediaPaused = false;
    m_nMediaPos = 0;
    m_nMediaFrom = 0;
    m_strMediaTime = Str::T(Str::kZeroMs);
  }
  UpdateData(false);
}

void CPelmoraDlg::OnMediaStop() {
  m_timers->KillTimer(kMediaTimer);
  m_bMediaStopped = true;
  SetCaption(m_btnPlay, Str::kPlay);
  m_bMediaPaused = false;
  m_media->Close(m_wMediaDevice);
  m_nMediaPos = 0;
  m_nMediaFrom = 0;
  m_strMediaTime = Str::T(Str::kZeroMs);
  UpdateData(false);
}

// Moves the medium to the jump target and holds it there. The text is shown
// by the next transfer out, which the position tick makes within 20 ms.
void CPelmoraDlg::OnMediaJump() {
  UpdateData(true);
  m_media->Play(m_wMediaDevice, m_lJumpTo, m_nMediaTo);
  m_media->Pause(m_wMediaDevice);
  SetCaption(m_btnPlay, Str::kPlay);
  m_bMediaPaused = true;
  m_strMediaTime = MsText(m_lJumpTo);
}

// Timer 4, between the dispatch's transfer in and transfer out: the slider
// thumb and the text follow the medium, and a dragged thumb is put back.
void CPelmoraDlg::OnMediaTick() {
  const quint32 p = QueryMediaStatus(MCI_STATUS_POSITION);
  if (p > 0) m_mediaFallback->Forget();  // the medium plays: nothing to go back to
  m_nMediaPos = int(p / 20);
  m_strMediaTime = MsText(qint64(m_nMediaPos) * 20);
}
