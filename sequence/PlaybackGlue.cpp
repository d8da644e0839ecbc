#include "sequence/PlaybackGlue.h"

#include "app/Captions.h"
#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "link/DialogTimers.h"
#include "link/MSComm.h"
#include "media/MediaService.h"
#include "res/Strings.h"
#include "res/StringsRecord.h"
#include "res/Templates.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/MusicPrepare.h"
#include "sequence/PlaySchedule.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"

#include <QAction>
#include <QDateTime>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int kLiveTimer = 0;
constexpr int kMediaTimer = 4;
constexpr int kMediaTickMs = 20;
constexpr int kAutoPlayButton = 1041;
constexpr int kEnableSlidersButton = 1003;
constexpr int kMusicWatchTickMs = 5;
constexpr qint64 kMusicWatchMs = PlaySchedule::kMaxMusicShiftNs / PlaySchedule::kNsPerMs + 500;
// The medium counts as at its end this close to its length.
constexpr qint64 kEndMarginMs = 60;
}  // namespace

CPlayback::CPlayback(CPelmoraDlg& dlg, CBoardWriter* writer)
    : QObject(&dlg),
      m_dlg(dlg),
      m_engine(writer),
      m_prepare(new CMusicPrepare(this)),
      m_musicWatch(new QTimer(this)) {
  m_musicWatch->setInterval(kMusicWatchTickMs);
  m_musicWatch->setTimerType(Qt::PreciseTimer);
  connect(m_musicWatch, &QTimer::timeout, this, &CPlayback::WatchMusic);
  connect(&m_engine, &CPlaybackEngine::RowSent, this, &CPlayback::ShowRow);
  connect(&m_engine, &CPlaybackEngine::MusicDue, this, &CPlayback::OnMusicDue);
  connect(&m_engine, &CPlaybackEngine::MusicLoops, this, &CPlayback::OnMusicLoops);
  connect(&m_engine, &CPlaybackEngine::Finished, this, [this] {
    if (m_playing) m_dlg.Dispatch([this] { m_dlg.OnAutoPlay(); }, CPelmoraDlg::CmdSource::Other);
  });
  connect(&m_engine, &CPlaybackEngine::PriorityGranted, this, [](const PlaybackPriority& p) {
    const char* text = p.kind == PlaybackPriority::RealTime ? Str::kPriorityRealTime
                       : p.kind == PlaybackPriority::Raised ? Str::kPriorityRaised
                                                            : Str::kPriorityNormal;
    std::fputs(qPrintable(Str::T(text).arg(p.value) + u'\n'), stderr);
  });
}

CPlayback::~CPlayback() { m_engine.Stop(); }

void CPlayback::Attach() {
  QAbstractItemModel* lines = m_dlg.m_listRecords->model();
  auto rowsChanged = [this] {
    if (!m_playing || m_rowsQueued) return;
    m_rowsQueued = true;  // one snapshot for a burst of changes
    QTimer::singleShot(0, this, [this] {
      m_rowsQueued = false;
      if (m_playing) PushRows();
    });
  };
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
    connect(once, &QAction::toggled, this, [this](bool on) { m_once = on; });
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
  m_once = once;
  if (QAction* a = m_dlg.MenuAction(ID_PLAY_ONCE)) a->setChecked(once);
}

void CPlayback::Toggle() {
  if (m_playing) {
    End();
    return;
  }
  if (m_engine.IsPlaying()) {
    // A recording pass plays the rows under the hand; it ends by its own dialog.
    Ui().MessageBox(&m_dlg, Str::T(Str::kRecordHoldsPlayback), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  const PlayLoop loop = LoopNow();
  const int line = loop.first >= 0 ? loop.first : m_dlg.m_listRecords->GetSelectionMark();
  if (line < 0) {
    Ui().MessageBox(&m_dlg, Str::T(Str::kSelectStart), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  Begin(line);
}

// The place of a line on the music's axis: the rows before it, each as long as
// playback holds it.
qint64 CPlayback::PlaceOf(int line) const {
  qint64 ns = 0;
  for (int i = 0; i < line && i < m_dlg.m_listRecords->GetItemCount(); ++i)
    ns += PlaySchedule::RowSpacingNs(m_dlg.m_listRecords->Line(i)[0]);
  return ns / PlaySchedule::kNsPerMs;
}

void CPlayback::Begin(int line) {
  CPelmoraDlg& d = m_dlg;
  d.SetDlgItemCaption(kAutoPlayButton, Str::kStop);
  // Live control is turned off; stopping playback does not turn it on again.
  d.m_timers->KillTimer(kLiveTimer);
  d.SetDlgItemCaption(kEnableSlidersButton, Str::kEnableSliders);
  d.m_bSlidersEnabled = false;
  d.EnableChannelSliders(false);
  d.m_listRecords->setFocus(Qt::OtherFocusReason);
  m_playing = true;
  m_lineSent = -1;
  m_musicFromMs = PlaceOf(line);
  if (d.m_bMediaOpened && d.m_bMediaStopped) {
    // The medium is opened, prerolled and held at the line's place before the
    // first row, so that the toggle at the board's first move starts it at once.
    d.m_wMediaDevice = d.m_media->Open(d.m_strMediaPath);
    d.m_media->SetTimeFormatMs(d.m_wMediaDevice);
    d.m_nMediaLength = d.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_LENGTH);
    d.m_nMediaFrom = quint32(m_musicFromMs);
    d.m_nMediaTo = d.m_nMediaLength;
    d.m_media->Play(d.m_wMediaDevice, m_musicFromMs, d.m_nMediaTo);
    d.m_media->Pause(d.m_wMediaDevice);
    d.m_bMediaStopped = false;
    d.m_bMediaPaused = true;
    d.m_sliderMedia->setRange(0, int(d.m_nMediaLength / 20));
    d.m_timers->SetTimer(kMediaTimer, kMediaTickMs);
    m_prepare->Start(*d.m_media, d.m_wMediaDevice, m_musicFromMs, d.m_nMediaTo, [this, line] { Run(line); });
    return;
  }
  if (d.m_bMediaOpened && d.m_bMediaPaused) {
    // A paused medium is moved to the line's place and resumes from there.
    d.m_media->Play(d.m_wMediaDevice, m_musicFromMs, d.m_nMediaTo);
    d.m_media->Pause(d.m_wMediaDevice);
  }
  Run(line);
}

void CPlayback::Run(int line) {
  CPelmoraDlg& d = m_dlg;
  PushRows();
  m_engine.SelectNext(line);
  PlaybackOptions o;
  o.once = m_once;
  // A chosen medium is toggled at the board's first move (plus the latency):
  // it starts, or resumes, and leads; one that plays already is paused.
  o.musicToggle = d.m_bMediaOpened;
  o.musicLeads = d.m_bMediaOpened && (d.m_bMediaStopped || d.m_bMediaPaused);
  o.musicOffsetMs = o.musicLeads ? m_latencyMs : 0;
  o.musicStartLagMs = o.musicLeads ? m_prepare->LagMs() : 0;
  o.musicFromMs = m_musicFromMs;
  o.baud = compensateLine ? d.m_comm->BaudRate() : 0;
  m_engine.onRowWritten = onRowWritten;
  m_engine.Start(line, o);
}

void CPlayback::PlayUnder(int line, const ChannelFlags& skip) {
  if (m_playing) End();
  m_engine.Stop();
  PushRows();
  m_engine.SetChannelMask(skip);
  PlaybackOptions o;
  o.once = true;
  o.baud = compensateLine ? m_dlg.m_comm->BaudRate() : 0;
  m_engine.onRowWritten = onRowWritten;
  m_engine.Start(line, o);
}

void CPlayback::StopUnder() {
  if (m_playing) return;  // automatic playback, started since: not the pass's
  m_engine.Stop();
  m_engine.SetChannelMask({});
}

void CPlayback::End() {
  CPelmoraDlg& d = m_dlg;
  m_prepare->Cancel();
  m_musicWatch->stop();
  m_engine.Stop();  // a row not yet written is dropped: the tables never took it
  d.SetDlgItemCaption(kAutoPlayButton, Str::kAutoPlay);
  // A medium that plays (or was prepared) is paused with the sequence; a stopped one is left alone.
  if (!d.m_bMediaStopped) {
    d.m_bMediaPaused = false;
    d.OnMediaPlayPause();
  }
  m_playing = false;
}

void CPlayback::PushRows() {
  const CRecordList* list = m_dlg.m_listRecords;
  std::vector<PlayRow> rows(size_t(list->GetItemCount()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const RecordLine& l = list->Line(int(i));
    rows[i].stepTimeMs = l[0];
    std::copy(l.begin() + 1, l.end(), rows[i].pose.begin());
  }
  AttachSubMoves(rows, g_recordset.Eases());  // eased rows as the data file has them
  m_engine.SetRows(std::move(rows));
  m_engine.SetLoop(m_playing ? LoopNow() : PlayLoop{});  // a recording pass never loops
}

// A line the operator (or an edit) selects during playback is the next row sent.
void CPlayback::FollowSelection() {
  if (m_playing && !m_showing) m_engine.SelectNext(m_dlg.m_listRecords->GetSelectionMark());
}

// A row went out: the window shows it, and the line sent next is selected.
void CPlayback::ShowRow(int line, const Pose& pose, int stepTimeMs, int next) {
  if (!m_playing) return;
  m_lineSent = line;
  m_dlg.RunInBackground([&] {
    CPelmoraDlg& d = m_dlg;
    d.UpdateData(true);
    d.m_nPosCh = pose;
    d.m_nValueCh = pose;
    d.m_nRecordTime = stepTimeMs;
    d.m_nInterval = stepTimeMs;
    d.m_nIntervalPos = stepTimeMs / 20;
    const int now = next < 0 ? -1 : m_engine.NextLine();
    if (now >= 0 && now < d.m_listRecords->GetItemCount() && now != d.m_listRecords->GetSelectionMark()) {
      m_showing = true;
      d.m_listRecords->SetSelectionMark(now);
      m_showing = false;
    }
    d.UpdateData(false);
  });
}

void CPlayback::OnMusicDue(qint64 fromMs, bool wrapped) {
  CPelmoraDlg& d = m_dlg;
  if (!m_playing || !d.m_bMediaOpened) return;
  if (!wrapped) {
    d.OnMediaPlayPause();
    if (!d.m_bMediaStopped && !d.m_bMediaPaused) {
      m_musicWatch->setProperty("until", QDateTime::currentMSecsSinceEpoch() + kMusicWatchMs);
      m_musicWatch->start();
    }
    return;
  }
  // The rows wrapped to the first line: music that has reached its end starts
  // again from 0 with it; music still playing goes on.
  if (d.m_bMediaStopped || d.m_bMediaPaused || d.m_nMediaLength == 0) return;
  const qint64 at = d.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION);
  if (at + kEndMarginMs < qint64(d.m_nMediaLength)) return;
  d.m_nMediaFrom = quint32(fromMs);
  d.m_media->Play(d.m_wMediaDevice, fromMs, d.m_nMediaTo);
}

void CPlayback::WatchMusic() {
  if (!m_playing || QDateTime::currentMSecsSinceEpoch() > m_musicWatch->property("until").toLongLong()) {
    m_musicWatch->stop();
    return;
  }
  m_engine.MusicPosition(m_dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION), m_engine.NowNs());
}

// ---- A loop over a range ------------------------------------------------------

void CPlayback::SetLoopRange(std::optional<LoopRange> range) {
  m_loopRange = range;
  if (m_playing) m_engine.SetLoop(LoopNow());
}

PlayLoop CPlayback::LoopNow() const {
  if (!m_loopRange) return {};
  const CRecordList* list = m_dlg.m_listRecords;
  std::vector<int> stepTimes(size_t(list->GetItemCount()));
  for (size_t i = 0; i < stepTimes.size(); ++i) stepTimes[i] = list->Line(int(i))[0];
  const LoopLines lines = LinesInRange(stepTimes, *m_loopRange);
  return lines.IsSet() ? PlayLoop{lines.first, lines.last, lines.startMs} : PlayLoop{};
}

// The rows went back to the loop's first line: the music playing goes back
// to that line's place, at the engine's time, as the toggle is made.
void CPlayback::OnMusicLoops(qint64 fromMs) {
  CPelmoraDlg& d = m_dlg;
  if (!m_playing || !d.m_bMediaOpened || d.m_bMediaStopped || d.m_bMediaPaused) return;
  d.m_nMediaFrom = quint32(fromMs);
  d.m_media->Play(d.m_wMediaDevice, fromMs, d.m_nMediaTo);
}
