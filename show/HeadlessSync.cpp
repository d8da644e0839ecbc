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

void CHeadlessPlayer::MakeFollower() {
  m_follow = new CSyncFollow(*this, qint64(m_setup.sync.offsetMs) * PlaySchedule::kNsPerMs, this);
  m_session->Engine().SetClock(&m_follow->Clock());
}

// Timecode as a master that names the file given: its frames are its sync
// packets, its silence beyond the freewheel time its stop.
QString CHeadlessPlayer::StartChasing() {
  MakeFollower();
  m_ltc = new CLtcSource(*m_follow, m_openFile, m_setup.sync.ltc, this);
  return m_ltc->Start();
}

QString CHeadlessPlayer::StartFollowing() {
  const RemoteOptions& r = m_setup.show.remote;
  const QString refused = SyncRefusal(r.listen, r.allow);
  if (!refused.isEmpty()) return refused;
  MakeFollower();
  return m_follow->Listen(QHostAddress(r.listen), m_setup.sync.remotePort, r.allow,
                          CSyncFiles(m_setup.show.playFile, m_setup.sync.mapped));
}

// The rows of `file`, opened unless they are held already.
bool CHeadlessPlayer::HoldFile(const QString& file) {
  if (file == m_openFile) return true;
  m_session->Stop();
  return OpenSequence(file) == 0;
}

bool CHeadlessPlayer::PlaysHeld() { return m_session->IsPlaying(); }

void CHeadlessPlayer::PrepareHeld() { m_session->Prepare(0); }

void CHeadlessPlayer::PlayHeld(int line) {
  if (m_quitting) return;
  m_session->Stop();
  m_selected = line;
  Begin(line);
}

void CHeadlessPlayer::HaltHeld() { m_session->Stop(); }

void CHeadlessPlayer::MasterStopped() { m_session->Stop(); }

std::optional<RemoteStatus::Sync> CHeadlessPlayer::SyncStatus() const {
  if (!m_follow || !m_follow->Listener()) return std::nullopt;
  return m_follow->Status();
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
  m_syncSender->Start(FileName(), m_setup.show.mediaFile, PlaceOfLine(m_rows, line));
}

void CHeadlessPlayer::LeadStop() {
  if (m_syncSender) m_syncSender->Stop();
}
