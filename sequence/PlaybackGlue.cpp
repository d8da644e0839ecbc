#include "sequence/PlaybackGlue.h"

#include "play/PriorityText.h"
#include "safety/SafetySettings.h"
#include "safety/SafetyUi.h"

#include "app/Captions.h"
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "app/UiSeam.h"
#include "link/DialogTimers.h"
#include "link/MSComm.h"
#include "media/MediaService.h"
#include "res/Strings.h"
#include "res/StringsRecord.h"
#include "res/Templates.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"

#include <QAction>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <cstdio>

namespace {
constexpr int kLiveTimer = 0;
constexpr int kMediaTimer = 4;
constexpr int kMediaTickMs = 20;
constexpr int kAutoPlayButton = 1041;
constexpr int kEnableSlidersButton = 1003;
}  // namespace

CPlayback::CPlayback(CPelmoraDlg& dlg, CBoardWriter* writer)
    : QObject(&dlg), m_dlg(dlg), m_session(*this, writer) {
  connect(&m_session.Engine(), &CPlaybackEngine::PriorityGranted, this, [](const PlaybackPriority& p) {
    std::fputs(qPrintable(PriorityGrantedText(p) + u'\n'), stderr);
  });
}

CPlayback::~CPlayback() { m_session.Engine().Stop(); }

void CPlayback::Attach() {
  QAbstractItemModel* lines = m_dlg.m_listRecords->model();
  auto rowsChanged = [this] { m_session.RowsChanged(); };
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(lines, signal, this, rowsChanged);
  connect(lines, &QAbstractItemModel::dataChanged, this, rowsChanged);
  connect(lines, &QAbstractItemModel::modelReset, this, rowsChanged);
  // A refill or a clear leaves no line selected, without telling the
  // selection's listeners: nothing is sent until a line is chosen.
  connect(lines, &QAbstractItemModel::modelReset, this, &CPlayback::FollowSelection);
  QItemSelectionModel* marks = m_dlg.m_listRecords->selectionModel();
  connect(marks, &QItemSelectionModel::currentChanged, this, &CPlayback::FollowSelection);
  connect(marks, &QItemSelectionModel::selectionChanged, this, &CPlayback::FollowSelection);
  if (QAction* once = m_dlg.MenuAction(ID_PLAY_ONCE)) {
    once->setCheckable(true);
    connect(once, &QAction::toggled, this, [this](bool on) { m_session.SetPlaysOnce(on); });
  }
  AddToggleKeyTo(m_dlg.m_listRecords);
}

// A shortcut of its own (not an action), so that no context menu lists it.
void CPlayback::AddToggleKeyTo(QWidget* widget) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_Space), widget, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(key, &QShortcut::activated, this,
          [this] { m_dlg.OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Other); });
}

void CPlayback::SetPlaysOnce(bool once) {
  m_session.SetPlaysOnce(once);
  if (QAction* a = m_dlg.MenuAction(ID_PLAY_ONCE)) a->setChecked(once);
}

void CPlayback::Toggle() {
  if (m_session.IsPlaying()) {
    End();
    return;
  }
  if (m_session.Engine().IsPlaying()) {
    // A recording pass plays the rows under the hand; it ends by its own dialog.
    Ui().MessageBox(&m_dlg, Str::T(Str::kRecordHoldsPlayback), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  const int line = m_session.StartLine(m_dlg.m_listRecords->GetSelectionMark());
  if (line < 0) {
    Ui().MessageBox(&m_dlg, Str::T(Str::kSelectStart), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  Begin(line);
}

bool CPlayback::PlayFrom(int line) {
  if (m_session.IsPlaying() || m_session.Engine().IsPlaying() || line < 0) return false;
  Begin(line);
  return true;
}

void CPlayback::Stop() {
  if (m_session.IsPlaying()) End();
}

void CPlayback::Prepare(int line) {
  if (m_session.IsPlaying() || m_session.Engine().IsPlaying()) return;
  Prime();
  m_session.SetLeadIn(SafetyOf(m_dlg).leadInMs.value_or(0));
  m_session.Prepare(line);
}

void CPlayback::Begin(int line) {
  if (onStarted) onStarted(line);
  CPelmoraDlg& d = m_dlg;
  d.SetDlgItemCaption(kAutoPlayButton, Str::kStop);
  // Live control is turned off; stopping playback does not turn it on again.
  d.m_timers->KillTimer(kLiveTimer);
  d.SetDlgItemCaption(kEnableSlidersButton, Str::kEnableSliders);
  d.m_bSlidersEnabled = false;
  d.EnableChannelSliders(false);
  d.m_listRecords->setFocus(Qt::OtherFocusReason);
  Prime();
  m_session.SetLeadIn(SafetyOf(d).leadInMs.value_or(0));
  BoardsSafetyOf(d);  // the other boards' lines with their speed limits
  m_session.Start(line);
}

// What the session takes from the window when it starts the engine.
void CPlayback::Prime() {
  m_session.SetLineRate(compensateLine ? m_dlg.m_comm->BaudRate() : 0);
  m_session.onRowWritten = onRowWritten;
}

void CPlayback::PlayUnder(int line, const ChannelFlags& skip, const std::vector<ChannelFlags>& boards) {
  if (m_session.IsPlaying()) End();
  Prime();
  m_session.PlayUnder(line, skip, boards);
}

void CPlayback::StopUnder() { m_session.StopUnder(); }

QByteArray CPlayback::EmergencyStop() {
  if (m_session.IsPlaying()) End();
  return m_session.EmergencyStop();
}

void CPlayback::End() {
  m_session.Stop();
  if (onStopped) onStopped();
  m_dlg.SetDlgItemCaption(kAutoPlayButton, Str::kAutoPlay);
}

// A line the operator (or an edit) selects during playback is the next row sent.
void CPlayback::FollowSelection() {
  if (!m_showing) m_session.SelectNext(m_dlg.m_listRecords->GetSelectionMark());
}

// ---- The session's host -------------------------------------------------------

std::vector<PlayRow> CPlayback::PlayRows() {
  const CRecordList* list = m_dlg.m_listRecords;
  std::vector<PlayRow> rows(size_t(list->GetItemCount()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const RecordLine& l = list->Line(int(i));
    rows[i].stepTimeMs = l[0];
    std::copy(l.begin() + 1, l.end(), rows[i].pose.begin());
  }
  m_dlg.m_otherBoards->AttachBoards(rows, *m_dlg.m_sequence);  // boards 2..8: each row's poses of theirs
  AttachSubMoves(rows, m_dlg.m_sequence->Eases());  // eased rows as the data file has them
  return rows;
}

// The media strip's state (media/MediaPlayer.cpp) as the session sees it.
PlayerNow CPlayback::Player() {
  const CPelmoraDlg& d = m_dlg;
  PlayerNow p;
  p.state = !d.m_bMediaOpened  ? PlayerNow::None
            : d.m_bMediaStopped ? PlayerNow::Stopped
            : d.m_bMediaPaused  ? PlayerNow::Paused
                                : PlayerNow::Playing;
  p.media = d.m_media.get();
  p.device = d.m_wMediaDevice;
  p.toMs = d.m_nMediaTo;
  return p;
}

// The chosen file opened and shown held: paused, its length on the slider.
void CPlayback::OpenPlayer() {
  CPelmoraDlg& d = m_dlg;
  d.m_wMediaDevice = d.m_media->Open(d.m_strMediaPath);
  d.m_media->SetTimeFormatMs(d.m_wMediaDevice);
  d.m_nMediaLength = d.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_LENGTH);
  d.m_nMediaTo = d.m_nMediaLength;
  d.m_bMediaStopped = false;
  d.m_bMediaPaused = true;
  d.m_sliderMedia->setRange(0, int(d.m_nMediaLength / 20));
  d.m_timers->SetTimer(kMediaTimer, kMediaTickMs);
}

void CPlayback::TogglePlayer() { m_dlg.OnMediaPlayPause(); }

// The toggle's pause branch, whether the medium plays or is held.
void CPlayback::PausePlayer() {
  m_dlg.m_bMediaPaused = false;
  m_dlg.OnMediaPlayPause();
}

// A row went out: the window shows it, and the line sent next is selected.
void CPlayback::RowPlayed(int, const Pose& pose, int stepTimeMs, int next) {
  m_dlg.RunInBackground([&] {
    CPelmoraDlg& d = m_dlg;
    d.UpdateData(true);
    d.m_nPosCh = pose;
    d.m_nValueCh = pose;
    d.m_nRecordTime = stepTimeMs;
    d.m_nInterval = stepTimeMs;
    d.m_nIntervalPos = stepTimeMs / 20;
    const int now = next < 0 ? -1 : m_session.NextLine();
    if (now >= 0 && now < d.m_listRecords->GetItemCount() && now != d.m_listRecords->GetSelectionMark()) {
      m_showing = true;
      d.m_listRecords->SetSelectionMark(now);
      m_showing = false;
    }
    d.UpdateData(false);
  });
}

// Played once to the end: as 停止 pressed.
void CPlayback::PlayEnded() {
  m_dlg.Dispatch([this] { m_dlg.OnAutoPlay(); }, CPelmoraDlg::CmdSource::Other);
}
