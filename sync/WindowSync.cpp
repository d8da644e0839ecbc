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
#include <QTimer>
#include <chrono>

namespace {
// As show mode has them: a late join starts from the line the master reaches
// this much after the packet, a first move comes this long after a start.
constexpr qint64 kJoinLeadNs = 30 * PlaySchedule::kNsPerMs;
constexpr qint64 kStartLeadNs = PlaySchedule::kFirstRowNs + 5 * PlaySchedule::kNsPerMs;

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CWindowSync::CWindowSync(CPelmoraDlg& dlg) : QObject(&dlg), m_dlg(dlg), m_clock(std::make_unique<CSlewClock>()) {}

CWindowSync::~CWindowSync() { StopAll(); }

void CWindowSync::StopAll() {
  CPlayback& pb = *m_dlg.m_playback;
  if (m_listener || m_ltc) {
    if (pb.Engine().Clock() == m_clock.get()) pb.Stop();
    UseClock(false);
  }
  delete m_listener;
  m_listener = nullptr;
  delete m_ltc;
  m_ltc = nullptr;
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
  m_clock->Reset();
  m_clock->SetOffsetNs(qint64(s.offsetMs) * PlaySchedule::kNsPerMs);
  const SyncOptions o = ToSyncOptions(s);
  QStringList why;
  if (o.Following()) {
    m_mappedFor = m_dlg.m_strDbPath;
    m_listener = new CSyncListener(*this, CSyncFiles(m_mappedFor, {}), this);
    // Checked often: a sequence opened meanwhile is the one a master's names mean.
    auto* remap = new QTimer(m_listener);
    connect(remap, &QTimer::timeout, this, &CWindowSync::MapNames);
    remap->start(250);
    const QString refused = m_listener->Listen(QHostAddress::LocalHost, o.remotePort, {});
    if (!refused.isEmpty()) {
      why << refused;
      delete m_listener;
      m_listener = nullptr;
    }
  }
  if (o.Chasing()) {
    m_ltc = new CLtcSource(*this, m_dlg.m_strDbPath, o.ltc, this);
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
      if (!row.rowStart || row.line < 0) return;
      CPlaybackEngine& engine = m_dlg.m_playback->Engine();
      m_sender->Row(engine.PlaceOfLine(row.line), engine.NowNs() - row.dueNs);
    };
  }
  return why.join(QStringLiteral("; "));
}

quint16 CWindowSync::ListeningPort() const { return m_listener ? m_listener->Port() : 0; }

// A start of the window's own (自动播放) while leading: the players led start with it.
void CWindowSync::Lead(int line) {
  if (!m_sender) return;
  const std::vector<PlayRow> rows = m_dlg.m_playback->RowsAsPlayed();
  const QString media = m_dlg.m_strMediaPath.isEmpty() ? QString() : QFileInfo(m_dlg.m_strMediaPath).fileName();
  m_sender->Start(QFileInfo(m_dlg.m_strDbPath).fileName(), media, PlaceOfLine(rows, line));
}

// The master's names mean files beside the sequence the window has open now.
void CWindowSync::MapNames() {
  if (!m_listener || m_mappedFor == m_dlg.m_strDbPath) return;
  m_mappedFor = m_dlg.m_strDbPath;
  m_listener->SetFiles(CSyncFiles(m_mappedFor, {}));
}

bool CWindowSync::Ours(const QString& file) const {
  return !m_dlg.m_strDbPath.isEmpty() && QFileInfo(file) == QFileInfo(m_dlg.m_strDbPath);
}

// Only while the engine is stopped: it reads the clock on its own thread.
void CWindowSync::UseClock(bool use) {
  CPlaybackEngine& engine = m_dlg.m_playback->Engine();
  if (engine.IsPlaying()) return;
  engine.SetClock(use ? m_clock.get() : nullptr);
}

void CWindowSync::FollowFrom(qint64 placeNs) {
  const std::vector<PlayRow> rows = m_dlg.m_playback->RowsAsPlayed();
  const int line = LineAtPlace(rows, placeNs);
  if (line >= int(rows.size())) return;
  UseClock(true);
  m_dlg.m_playback->PlayFrom(line);
}

void CWindowSync::SyncOpen(const QString& file) {
  if (Ours(file) && !m_dlg.m_playback->IsPlaying()) m_dlg.m_playback->Prepare(0);
}

void CWindowSync::SyncStart(const QString& file, qint64 placeNs, qint64 atNs) {
  if (!Ours(file)) return;
  m_dlg.m_playback->Stop();
  m_clock->Reset();
  m_clock->Heard(placeNs, atNs + kStartLeadNs, true);
  FollowFrom(placeNs);
}

void CWindowSync::SyncAt(const QString& file, qint64 placeNs, qint64 atNs) {
  if (!Ours(file)) return;
  m_clock->Heard(placeNs, atNs);
  if (!m_dlg.m_playback->IsPlaying()) FollowFrom(m_clock->PlaceAt(SteadyNs() + kJoinLeadNs));  // a late join
}

void CWindowSync::SyncStop(const QString& file) {
  if (!Ours(file)) return;
  m_dlg.m_playback->Stop();
  m_clock->Reset();
  UseClock(false);
}

QString CWindowSync::StatusText() const {
  QStringList parts;
  if (m_listener) {
    const SyncCounts counts = m_listener->Counts();
    const qint64 heard = m_listener->LastTakenNs();
    QString text;
    if (heard < 0) {
      text = Str::T(Str::kSyncStatusWaiting).arg(m_listener->Port());
    } else {
      text = Str::T(Str::kSyncStatusFollowing)
                 .arg(m_listener->LastSender())
                 .arg((SteadyNs() - heard) / PlaySchedule::kNsPerMs)
                 .arg(double(m_clock->LastDifferenceNs()) / 1e6, 0, 'f', 1)
                 .arg(Str::T(m_clock->Slewing() ? Str::kSyncSlewing : Str::kSyncInStep));
    }
    if (counts.Dropped() > 0) text += Str::T(Str::kSyncStatusDropped).arg(counts.Dropped());
    parts << text;
  }
  if (m_sender) parts << Str::T(Str::kSyncStatusLeading).arg(m_settings.lead.split(QLatin1Char(',')).size()).arg(m_sender->Sent());
  if (m_ltc) parts << Str::T(Str::kSyncStatusLtc).arg(m_ltc->FramesRead());
  return parts.isEmpty() ? Str::T(Str::kSyncStatusOff) : parts.join(Str::T(Str::kSyncStatusJoin));
}

std::optional<RemoteStatus::Sync> CWindowSync::RemoteSync() const {
  if (!m_listener) return std::nullopt;
  return SyncStatusOf(*m_listener, *m_clock);
}

CWindowSync* FindWindowSync(CPelmoraDlg& dlg) {
  for (QObject* child : dlg.children())
    if (auto* s = dynamic_cast<CWindowSync*>(child)) return s;
  return nullptr;
}

CWindowSync& WindowSyncOf(CPelmoraDlg& dlg) {
  CWindowSync* s = FindWindowSync(dlg);
  return s ? *s : *new CWindowSync(dlg);
}

void SetUpWindowSync(CPelmoraDlg& dlg) {
  CIniFile ini;
  ini.SetFileName(dlg.m_strConfigPath);
  const WindowSyncSettings s = ReadWindowSync(ini.Read());
  if (!s.Any() || CheckWindowSync(s) != SyncSettingFault::None) return;
  const QString why = WindowSyncOf(dlg).Apply(s);
  if (!why.isEmpty()) Ui().Notify(&dlg, Str::T(Str::kSyncNotStarted).arg(why), MsgIcon::Warning);
}

void OnSyncSettings(CPelmoraDlg& dlg) {
  CWindowSync& sync = WindowSyncOf(dlg);
  CSyncDlg box(sync, dlg.m_strConfigPath, &dlg);
  if (Ui().RunModal(box) != QDialog::Accepted) return;
  const QString why = sync.Apply(box.Chosen());
  if (!why.isEmpty()) Ui().MessageBox(&dlg, Str::T(Str::kSyncNotStarted).arg(why), MsgButtons::Ok, MsgIcon::Warning);
}
