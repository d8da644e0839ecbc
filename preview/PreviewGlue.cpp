/*
 * Joins the preview window to the main window in both directions. CDialogPreviewHost answers the
 * preview's questions from the dialog's controls and playback at the moment of the call and keeps
 * no copies. OpenPreview makes the window on its first call and connects the playback engine's and
 * the record list's signals to it, so timed moves and row changes reach the preview without being
 * asked for.
 */
#include "preview/PreviewGlue.h"

#include "app/PelmoraDlg.h"
#include "link/BoardWriter.h"
#include "preview/PreviewHost.h"
#include "preview/PreviewWindow.h"
#include "res/Templates.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDocument.h"

#include <QAction>
#include <QSlider>

namespace {

constexpr int kChannelEdit = 1022;  // 单路测试's 通道

class CDialogPreviewHost : public CPreviewHost {
 public:
  explicit CDialogPreviewHost(CPelmoraDlg& dlg) : m_dlg(dlg) {}

  QString ConfigPath() override { return m_dlg.m_strConfigPath; }
  ChannelRanges Ranges() override {
    // A channel that has no slider keeps its default limits.
    ChannelRanges r = DefaultRanges();
    for (size_t k = 0; k < r.size(); ++k)
      if (const QSlider* s = m_dlg.m_sliderCh[k]) r[k] = {s->minimum(), s->maximum()};
    return r;
  }
  Pose Sliders() override {
    // Zeroed first, so a channel without a slider reads 0.
    Pose p{};
    for (size_t k = 0; k < p.size(); ++k)
      if (const QSlider* s = m_dlg.m_sliderCh[k]) p[k] = s->value();
    return p;
  }
  Pose Sent() override { return m_dlg.m_writer->LastSent(); }
  // The record list's lines as playback takes them.
  std::vector<PlayRow> Rows() override { return m_dlg.m_playback->RowsAsPlayed(); }
  bool RowsPlaying() override { return m_dlg.m_playback->Engine().IsPlaying(); }
  std::optional<qint64> HeldMusicMs() override {
    // The position counts only while the music is open, paused and not stopped, and no rows play;
    // otherwise the rows or the running music set the pace.
    if (!m_dlg.m_bMediaOpened || m_dlg.m_bMediaStopped || !m_dlg.m_bMediaPaused || RowsPlaying()) return std::nullopt;
    return qint64(m_dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION));
  }
  std::vector<int> SelectedLines() override { return m_dlg.m_listRecords->SelectedLines(); }
  // The single-channel test's 通道 takes it, and its slider the focus while the sliders are live.
  void SelectChannel(int k) override {
    m_dlg.SetDlgItemText(kChannelEdit, QString::number(k));
    // Channels count from 1 and the sliders from 0, so channel 16 is slider 15.
    if (QSlider* s = m_dlg.m_sliderCh[size_t(k - 1)]; s && s->isEnabled()) s->setFocus(Qt::OtherFocusReason);
  }
  QString MusicPath() override { return m_dlg.m_bMediaOpened ? m_dlg.m_strMediaPath : QString(); }

 private:
  CPelmoraDlg& m_dlg;
};

}  // namespace

void SetUpPreview(CPelmoraDlg& dlg) {
  if (QAction* a = dlg.MenuAction(ID_PREVIEW)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
}

void OpenPreview(CPelmoraDlg& dlg) {
  // Connected only when the window is made: connecting again on a later call would report each
  // move twice.
  if (!dlg.m_preview) {
    auto* preview = new CPreviewWindow(std::make_unique<CDialogPreviewHost>(dlg), &dlg);
    dlg.m_preview = preview;
    // Sent on the engine's thread, shown on the window's.
    QObject::connect(&dlg.m_playback->Engine(), &CPlaybackEngine::RowSent, preview,
                     [preview](int line, Pose pose, int stepTimeMs, int) { preview->TimedMoveSent(line, pose, stepTimeMs); });
    QAbstractItemModel* lines = dlg.m_listRecords->model();
    // These two signals share one signature and fit one loop; the two below differ and are
    // connected singly. RowsChanged only clears a flag, so a burst of signals costs a single new
    // read.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      QObject::connect(lines, signal, preview, [preview] { preview->RowsChanged(); });
    QObject::connect(lines, &QAbstractItemModel::dataChanged, preview, [preview] { preview->RowsChanged(); });
    QObject::connect(lines, &QAbstractItemModel::modelReset, preview, [preview] { preview->RowsChanged(); });
    dlg.m_playback->AddToggleKeyTo(preview);  // Space starts and stops playback there too
  }
  dlg.m_preview->ShowBeside();
}
