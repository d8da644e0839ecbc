/*
 * Joins the window's one playback to what it can be in step with: a follower fed by a master's
 * packets or by timecode, and a sender that leads others. Apply first ends whatever ran, then
 * builds these parts from the settings and gathers the reasons for those that would not start. The
 * follower calls back through the private CFollowedPlayer methods to prepare, play and halt the
 * open sequence, while playback's own callbacks feed the sender. The engine borrows the follower's
 * clock, so that clock must be taken back before the follower goes.
 */
#include "sync/WindowSync.h"

#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "res/Strings.h"
#include "res/StringsSync.h"
#include "sequence/PlaySchedule.h"
#include "sequence/PlaybackGlue.h"
#include "sync/LtcSource.h"
#include "sync/SlewClock.h"
#include "sync/SyncDlg.h"
#include "sync/SyncFollow.h"
#include "sync/SyncSender.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <chrono>

namespace {
qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

CWindowSync::CWindowSync(CPelmoraDlg& dlg) : QObject(&dlg), m_dlg(dlg) {
  // Packet ages and counts move on by themselves, so the badge is read afresh twice a second.
  auto* refresh = new QTimer(this);
  connect(refresh, &QTimer::timeout, this, &CWindowSync::ShowBadge);
  refresh->start(500);
}

CWindowSync::~CWindowSync() { StopAll(); }

void CWindowSync::StopAll() {
  CPlayback& pb = *m_dlg.m_playback;
  if (m_follow) {
    // Playback on the follower's clock has to stop first: UseClock does nothing while the engine
    // plays, and the engine would be left with a pointer into a deleted follower. Playback on
    // another clock is not stopped here.
    if (pb.Engine().Clock() == &m_follow->Clock()) pb.Stop();
    UseClock(false);
  }
  delete m_ltc;  // before the follower it tells
  m_ltc = nullptr;
  delete m_follow;
  m_follow = nullptr;
  if (m_sender) {
    m_sender->Stop();
    pb.onStarted = nullptr;
    pb.onStopped = nullptr;
    pb.onRowWritten = nullptr;
  }
  m_sender.reset();
}

QString CWindowSync::Apply(const WindowSyncSettings& s) {
  StopAll();
  m_settings = s;
  const SyncOptions o = ToSyncOptions(s);
  QStringList why;
  // Timecode drives the follower too, so one is needed even with no port to listen on. The offset
  // goes from ms to ns: -250 becomes -250000000.
  if (o.Following() || o.Chasing()) m_follow = new CSyncFollow(*this, qint64(s.offsetMs) * PlaySchedule::kNsPerMs, this);
  if (o.Following()) {
    m_mappedFor = m_dlg.m_strDbPath;
    const QString refused = m_follow->Listen(QHostAddress::LocalHost, o.remotePort, {}, CSyncFiles(m_mappedFor, {}));
    if (!refused.isEmpty()) {
      why << refused;
      delete m_follow;  // a follower of nothing
      // Chasing still needs a follower after the port was refused, so it gets a fresh one.
      m_follow = o.Chasing() ? new CSyncFollow(*this, qint64(s.offsetMs) * PlaySchedule::kNsPerMs, this) : nullptr;
    } else {
      // Checked often: a sequence opened meanwhile is the one a master's names mean.
      auto* remap = new QTimer(m_follow);
      // The timer is the follower's child and ends with it.
      connect(remap, &QTimer::timeout, this, &CWindowSync::MapNames);
      remap->start(250);
    }
  }
  if (o.Chasing()) {
    m_ltc = new CLtcSource(*m_follow, m_dlg.m_strDbPath, o.ltc, this);
    const QString refused = m_ltc->Start();
    if (!refused.isEmpty()) {
      why << refused;
      delete m_ltc;
      m_ltc = nullptr;
    }
  }
  if (o.Leading()) {
    m_sender = std::make_unique<CSyncSender>(o.masterTargets, o.stepMs);
    CPlayback& pb = *m_dlg.m_playback;
    pb.onStarted = [this](int line) { Lead(line); };
    pb.onStopped = [this] { m_sender->Stop(); };
    pb.onRowWritten = [this](const WrittenRow& row) {
      // Only a row's start with a valid line goes on, as the place is looked up by line.
      if (!row.rowStart || row.line < 0) return;
      CPlaybackEngine& engine = m_dlg.m_playback->Engine();
      // Both times are the engine's, so their difference is how late the row was: due at 2000 ms
      // and written at 2003 ms gives 3 ms, which the sender adds to the place.
      m_sender->Row(engine.PlaceOfLine(row.line), engine.NowNs() - row.dueNs);
    };
  }
  ShowBadge();
  return why.join(QStringLiteral("; "));
}

quint16 CWindowSync::ListeningPort() const {
  return m_follow && m_follow->Listener() ? m_follow->Listener()->Port() : 0;
}

// A start of the window's own (自动播放) while leading: the players led start with it.
void CWindowSync::Lead(int line) {
  if (!m_sender) return;
  const std::vector<PlayRow> rows = m_dlg.m_playback->RowsAsPlayed();
  const QString media = m_dlg.m_strMediaPath.isEmpty() ? QString() : QFileInfo(m_dlg.m_strMediaPath).fileName();
  // The file names go out without their folders, and the place is that of the line playback starts
  // from.
  m_sender->Start(QFileInfo(m_dlg.m_strDbPath).fileName(), media, PlaceOfLine(rows, line));
}

// The master's names mean files beside the sequence the window has open now.
void CWindowSync::MapNames() {
  // The timer asks four times a second, so an unchanged path returns before a new CSyncFiles is
  // built.
  if (!m_follow || m_mappedFor == m_dlg.m_strDbPath) return;
  m_mappedFor = m_dlg.m_strDbPath;
  m_follow->SetFiles(CSyncFiles(m_mappedFor, {}));
}

bool CWindowSync::Ours(const QString& file) const {
  // With no sequence open nothing matches. Comparing QFileInfo rather than text lets two spellings
  // of one path count as the same file.
  return !m_dlg.m_strDbPath.isEmpty() && QFileInfo(file) == QFileInfo(m_dlg.m_strDbPath);
}

// Only while the engine is stopped: it reads the clock on its own thread.
void CWindowSync::UseClock(bool use) {
  CPlaybackEngine& engine = m_dlg.m_playback->Engine();
  // A call during play is dropped silently, so callers stop playback first.
  if (engine.IsPlaying()) return;
  engine.SetClock(use && m_follow ? &m_follow->Clock() : nullptr);
}

// The window holds one file, the sequence it has open: a master's other files are not its.
bool CWindowSync::HoldFile(const QString& file) { return Ours(file); }

std::vector<PlayRow> CWindowSync::HeldRows() { return m_dlg.m_playback->RowsAsPlayed(); }

bool CWindowSync::PlaysHeld() { return m_dlg.m_playback->IsPlaying(); }

void CWindowSync::PrepareHeld() {
  if (!m_dlg.m_playback->IsPlaying()) m_dlg.m_playback->Prepare(0);
}

void CWindowSync::PlayHeld(int line) {
  // The order matters: stop, so that UseClock may act; set the clock; then start, so that the rows
  // run on the follower's clock from the first one.
  m_dlg.m_playback->Stop();
  UseClock(true);
  m_dlg.m_playback->PlayFrom(line);
}

void CWindowSync::HaltHeld() { m_dlg.m_playback->Stop(); }

// 自动播放 alone plays on its own clock again.
void CWindowSync::MasterStopped() {
  m_dlg.m_playback->Stop();
  UseClock(false);
}

QString CWindowSync::StatusText() const {
  QStringList parts;
  if (const CSyncListener* listener = m_follow ? m_follow->Listener() : nullptr) {
    const SyncCounts counts = listener->Counts();
    const qint64 heard = listener->LastTakenNs();
    const CSlewClock& clock = m_follow->Clock();
    QString text;
    // A negative time means no packet has been taken yet, so there is no sender or age to show.
    if (heard < 0) {
      text = Str::T(Str::kSyncStatusWaiting).arg(listener->Port());
    } else {
      // The age is taken against steady_clock, so LastTakenNs has to be on it too. The difference
      // is shown in ms to one decimal, 1500000 ns as 1.5.
      text = Str::T(Str::kSyncStatusFollowing)
                 .arg(listener->LastSender())
                 .arg((SteadyNs() - heard) / PlaySchedule::kNsPerMs)
                 .arg(double(clock.LastDifferenceNs()) / 1e6, 0, 'f', 1)
                 .arg(Str::T(clock.Slewing() ? Str::kSyncSlewing : Str::kSyncInStep));
    }
    if (counts.Dropped() > 0) text += Str::T(Str::kSyncStatusDropped).arg(counts.Dropped());
    parts << text;
  }
  if (m_sender) parts << Str::T(Str::kSyncStatusLeading).arg(m_settings.lead.split(QLatin1Char(',')).size()).arg(m_sender->Sent());
  if (m_ltc) parts << Str::T(Str::kSyncStatusLtc).arg(m_ltc->FramesRead());
  return parts.isEmpty() ? Str::T(Str::kSyncStatusOff) : parts.join(Str::T(Str::kSyncStatusJoin));
}

QString CWindowSync::BadgeText() const {
  QStringList parts;
  if (const CSyncListener* listener = m_follow ? m_follow->Listener() : nullptr) {
    if (listener->LastTakenNs() < 0) parts << Str::T(Str::kSyncBadgeWaiting);
    else parts << Str::T(m_follow->Clock().Slewing() ? Str::kSyncSlewing : Str::kSyncInStep);
  }
  if (m_sender) parts << Str::T(Str::kSyncBadgeLeading);
  if (m_ltc) parts << Str::T(Str::kSyncBadgeLtc);
  return parts.isEmpty() ? QString() : Str::T(Str::kSyncBadge).arg(parts.join(Str::T(Str::kSyncBadgeJoin)));
}

// The badge in the menu bar's corner: there while anything runs, its tooltip the whole status.
void CWindowSync::ShowBadge() {
  QMenuBar* bar = m_dlg.MenuBar();
  const QString text = BadgeText();
  if (!bar) return;
  if (text.isEmpty()) {
    // The bar lets go of the label before it is deleted, and the null pointer makes a later call
    // build a new one.
    if (m_badge) bar->setCornerWidget(nullptr, Qt::TopRightCorner);
    delete m_badge;
    m_badge = nullptr;
    return;
  }
  if (!m_badge) {
    m_badge = new QLabel(bar);
    m_badge->setContentsMargins(6, 0, 6, 0);
    bar->setCornerWidget(m_badge, Qt::TopRightCorner);
    m_badge->show();
  }
  const QString whole = StatusText();
  m_badge->setText(text);
  m_badge->setToolTip(whole);
  m_badge->setAccessibleName(Str::T(Str::kSyncStatusName));
  m_badge->setAccessibleDescription(whole);
}

std::optional<RemoteStatus::Sync> CWindowSync::RemoteSync() const {
  // A follower that listens on no port gives no status here.
  if (!m_follow || !m_follow->Listener()) return std::nullopt;
  return m_follow->Status();
}

CWindowSync* FindWindowSync(CPelmoraDlg& dlg) {
  // Direct children are enough, as the constructor makes the dialog its parent.
  for (QObject* child : dlg.children())
    if (auto* s = dynamic_cast<CWindowSync*>(child)) return s;
  return nullptr;
}

CWindowSync& WindowSyncOf(CPelmoraDlg& dlg) {
  CWindowSync* s = FindWindowSync(dlg);
  // The new object is not lost: its constructor hands it to the dialog as a child, where the next
  // search finds it.
  return s ? *s : *new CWindowSync(dlg);
}

void SetUpWindowSync(CPelmoraDlg& dlg) {
  CIniFile ini;
  ini.SetFileName(dlg.m_strConfigPath);
  const WindowSyncSettings s = ReadWindowSync(ini.Read());
  // With nothing set, or a setting at fault, no object is made here, and so no badge timer either.
  if (!s.Any() || CheckWindowSync(s) != SyncSettingFault::None) return;
  const QString why = WindowSyncOf(dlg).Apply(s);
  if (!why.isEmpty()) Ui().Notify(&dlg, Str::T(Str::kSyncNotStarted).arg(why), MsgIcon::Warning);
}

void OnSyncSettings(CPelmoraDlg& dlg) {
  CWindowSync& sync = WindowSyncOf(dlg);
  CSyncDlg box(sync, dlg.m_strConfigPath, &dlg);
  // Anything but OK returns before Apply, so what runs is not restarted.
  if (Ui().RunModal(box) != QDialog::Accepted) return;
  const QString why = sync.Apply(box.Chosen());
  if (!why.isEmpty()) Ui().MessageBox(&dlg, Str::T(Str::kSyncNotStarted).arg(why), MsgButtons::Ok, MsgIcon::Warning);
}
