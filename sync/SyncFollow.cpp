/*
 * Turns the listener's calls into orders to the player and entries in the clock. Opens, starts and
 * syncs go through Hold() first, so the file named is the held one before anything is heard or
 * played; FollowFrom() then turns a place in time into a line and plays it. Packet stamps and
 * SteadyNs() here come from the same steady clock, which is what makes them comparable.
 */
#include "sync/SyncFollow.h"

#include "sync/SlewClock.h"

#include <QHostAddress>
#include <chrono>

namespace {
qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

int LineAtPlace(const std::vector<PlayRow>& rows, qint64 placeNs) {
  qint64 place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (place >= placeNs) return int(i);
    place += PlaySchedule::RowSpacingNs(rows[i].stepTimeMs);
  }
  return int(rows.size());
}

// A line past the end gives the length of all rows; a negative one gives 0.
qint64 PlaceOfLine(const std::vector<PlayRow>& rows, int line) {
  qint64 place = 0;
  for (int i = 0; i < line && i < int(rows.size()); ++i) place += PlaySchedule::RowSpacingNs(rows[size_t(i)].stepTimeMs);
  return place;
}

CSyncFollow::CSyncFollow(CFollowedPlayer& player, qint64 offsetNs, QObject* parent)
    : QObject(parent), m_player(player), m_clock(std::make_unique<CSlewClock>()) {
  m_clock->SetOffsetNs(offsetNs);
}

CSyncFollow::~CSyncFollow() = default;

QString CSyncFollow::Listen(const QHostAddress& address, quint16 port, const QStringList& allowed, CSyncFiles files) {
  m_listener = new CSyncListener(*this, std::move(files), this);
  return m_listener->Listen(address, port, allowed);
}

void CSyncFollow::SetFiles(CSyncFiles files) {
  if (m_listener) m_listener->SetFiles(std::move(files));
}

// The file named, held unless it is already: another one stops what plays
// and forgets the master.
bool CSyncFollow::Hold(const QString& file) {
  if (file == m_file) return true;
  // The old file is halted while the player still holds it. m_file is cleared before HoldFile(),
  // so after a refusal no file counts as held and the next packet tries again.
  if (!m_file.isEmpty()) m_player.HaltHeld();
  m_clock->Reset();
  m_file.clear();
  if (!m_player.HoldFile(file)) return false;
  m_file = file;
  return true;
}

void CSyncFollow::FollowFrom(qint64 placeNs) {
  const int line = LineAtPlace(m_player.HeldRows(), placeNs);
  // A place beyond the last row gives the row count, and then nothing is played.
  if (line < int(m_player.HeldRows().size())) m_player.PlayHeld(line);
}

void CSyncFollow::SyncOpen(const QString& file) {
  if (Hold(file) && !m_player.PlaysHeld()) m_player.PrepareHeld();
}

void CSyncFollow::SyncStart(const QString& file, qint64 placeNs, qint64 atNs) {
  if (!Hold(file)) return;
  m_player.HaltHeld();
  m_clock->Reset();
  // The master is entered as reaching placeNs only kStartLeadNs after the packet, when this
  // player's first move can come. The entry is provisional, so the next sync packet replaces it.
  m_clock->Heard(placeNs, atNs + kStartLeadNs, true);
  FollowFrom(placeNs);
}

void CSyncFollow::SyncAt(const QString& file, qint64 placeNs, qint64 atNs) {
  if (!Hold(file)) return;
  // Heard before PlaceAt() is asked, since a late join needs the master's line: with the master at
  // 10 s, equal rates and no offset, it aims at about 10.03 s.
  m_clock->Heard(placeNs, atNs);
  if (!m_player.PlaysHeld()) FollowFrom(m_clock->PlaceAt(SteadyNs() + kJoinLeadNs));  // a late join
}

void CSyncFollow::SyncStop(const QString& file) {
  // A stop naming another file is ignored. After a real one m_file stays, so a new start need not
  // hold the file again.
  if (file != m_file) return;
  m_player.MasterStopped();
  m_clock->Reset();
}

RemoteStatus::Sync SyncStatusOf(const CSyncListener& listener, const CSlewClock& clock) {
  RemoteStatus::Sync s;
  const SyncCounts counts = listener.Counts();
  s.following = listener.LastSender();
  const qint64 heard = listener.LastTakenNs();
  // -1 means no packet taken yet and must not enter the subtraction.
  s.lastPacketAgeMs = heard < 0 ? -1 : (SteadyNs() - heard) / PlaySchedule::kNsPerMs;
  s.offsetMs = double(clock.LastDifferenceNs()) / 1e6;
  s.slewing = clock.Slewing();
  s.taken = counts.taken;
  s.dropped = counts.Dropped();
  return s;
}

RemoteStatus::Sync CSyncFollow::Status() const {
  return m_listener ? SyncStatusOf(*m_listener, *m_clock) : RemoteStatus::Sync{};
}
