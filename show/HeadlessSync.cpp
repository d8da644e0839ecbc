// Show mode following a MultiSync master (--sync-remote): the master's start
// plays the sequence its file name maps to from the master's place, its sync
// packets keep the slewing clock the engine's rows follow (sync/SlewClock.h),
// one heard while stopped joins late at the master's place, its stop stops.
// Music alongside follows the same clock (play/MusicFollow.h).
// Leading (--sync-master): a start as playback starts, before its first row
// (which comes as soon as a remote's can), a sync packet as rows are written
// on the engine's thread, a stop as playback stops.
#include "show/HeadlessPlayer.h"

#include "play/PlaySession.h"
#include "sequence/PlaySchedule.h"
#include "sync/LtcSource.h"
#include "sync/SlewClock.h"
#include "sync/SyncSender.h"

#include <QHostAddress>
#include <chrono>

namespace {

// A late join starts from the first line the master reaches this much after
// the packet: time for the first row to be written.
constexpr qint64 kJoinLeadNs = 30 * PlaySchedule::kNsPerMs;
// A first move comes this long after a start at the soonest: the first row's
// wait and a short row's line time.
constexpr qint64 kStartLeadNs = PlaySchedule::kFirstRowNs + 5 * PlaySchedule::kNsPerMs;

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The first of `rows` at or after `placeNs`; rows.size() when none is.
int LineAtPlace(const std::vector<PlayRow>& rows, qint64 placeNs) {
  qint64 place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (place >= placeNs) return int(i);
    place += PlaySchedule::RowSpacingNs(rows[i].stepTimeMs);
  }
  return int(rows.size());
}

}  // namespace

void CHeadlessPlayer::MakeClock() {
  m_syncClock = std::make_unique<CSlewClock>();
  m_syncClock->SetOffsetNs(qint64(m_setup.sync.offsetMs) * PlaySchedule::kNsPerMs);
  m_session->Engine().SetClock(m_syncClock.get());
}

// Timecode as a master that names the file given: its frames are its sync
// packets, its silence beyond the freewheel time its stop.
QString CHeadlessPlayer::StartChasing() {
  MakeClock();
  m_ltc = new CLtcSource(*this, m_openFile, m_setup.sync.ltc, this);
  return m_ltc->Start();
}

QString CHeadlessPlayer::StartFollowing() {
  const RemoteOptions& r = m_setup.show.remote;
  const QString refused = SyncRefusal(r.listen, r.allow);
  if (!refused.isEmpty()) return refused;
  MakeClock();
  m_syncListener = new CSyncListener(*this, CSyncFiles(m_setup.show.playFile, m_setup.sync.mapped), this);
  return m_syncListener->Listen(QHostAddress(r.listen), m_setup.sync.remotePort, r.allow);
}

// The rows of `file`, opened unless they are held already.
bool CHeadlessPlayer::LoadForSync(const QString& file) {
  if (file == m_openFile) return true;
  m_session->Stop();
  m_syncClock->Reset();
  return OpenSequence(file) == 0;
}

void CHeadlessPlayer::FollowFrom(qint64 placeNs) {
  const int line = LineAtPlace(m_rows, placeNs);
  if (line >= int(m_rows.size()) || m_quitting) return;
  m_selected = line;
  Begin(line);
}

// An open readies the start: the lead-in goes out and the music is prepared
// now, so that the start waits for neither.
// An open readies the start: the lead-in goes out and the music is prepared
// now, so that the start waits for neither.
void CHeadlessPlayer::SyncOpen(const QString& file) {
  if (!m_session->IsPlaying() && LoadForSync(file)) m_session->Prepare(0);
}

// A start plays from the master's place as soon as this player's first move
// can come (--sync-offset later): the master's first move is taken to come
// then too, until its first sync packet says where it is.
void CHeadlessPlayer::SyncStart(const QString& file, qint64 placeNs, qint64 atNs) {
  if (!LoadForSync(file)) return;
  m_session->Stop();
  m_syncClock->Reset();
  m_syncClock->Heard(placeNs, atNs + kStartLeadNs, true);
  FollowFrom(placeNs);
}

void CHeadlessPlayer::SyncAt(const QString& file, qint64 placeNs, qint64 atNs) {
  if (!LoadForSync(file)) return;
  m_syncClock->Heard(placeNs, atNs);
  if (!m_session->IsPlaying()) FollowFrom(m_syncClock->PlaceAt(SteadyNs() + kJoinLeadNs));  // a late join
}

void CHeadlessPlayer::SyncStop(const QString& file) {
  if (file != m_openFile) return;
  m_session->Stop();
  m_syncClock->Reset();
}

std::optional<RemoteStatus::Sync> CHeadlessPlayer::SyncStatus() const {
  if (!m_syncListener) return std::nullopt;
  RemoteStatus::Sync s;
  const SyncCounts counts = m_syncListener->Counts();
  s.following = m_syncListener->LastSender();
  const qint64 heard = m_syncListener->LastTakenNs();
  s.lastPacketAgeMs = heard < 0 ? -1 : (SteadyNs() - heard) / PlaySchedule::kNsPerMs;
  s.offsetMs = double(m_syncClock->LastDifferenceNs()) / 1e6;
  s.slewing = m_syncClock->Slewing();
  s.taken = counts.taken;
  s.dropped = counts.Dropped();
  return s;
}

// ---- Leading -----------------------------------------------------------------

void CHeadlessPlayer::StartLeading() {
  m_syncSender = std::make_unique<CSyncSender>(m_setup.sync.masterTargets, m_setup.sync.stepMs);
  m_session->onRowWritten = [this](const WrittenRow& row) {
    if (!row.rowStart || row.line < 0) return;
    CPlaybackEngine& engine = m_session->Engine();
    m_syncSender->Row(engine.PlaceOfLine(row.line), engine.NowNs() - row.dueNs);
  };
}

void CHeadlessPlayer::LeadFrom(int line) {
  if (!m_syncSender || m_session->IsPlaying()) return;
  qint64 place = 0;
  for (int i = 0; i < line && i < int(m_rows.size()); ++i) place += PlaySchedule::RowSpacingNs(m_rows[size_t(i)].stepTimeMs);
  m_syncSender->Start(FileName(), m_setup.show.mediaFile, place);
}

void CHeadlessPlayer::LeadStop() {
  if (m_syncSender) m_syncSender->Stop();
}
