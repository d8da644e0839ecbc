// Following a MultiSync master with one play session: the listener
// (sync/SyncListener.h), the slewing clock the engine's rows follow
// (sync/SlewClock.h) and what the master's packets do, for whatever holds
// the rows (--play's player, a show's deck) through a narrow interface.
//
//   - an open readies the file named: its lead-in and music prepared, so
//     that the start waits for neither (nothing while it plays);
//   - a start plays it from the master's place as soon as this player's
//     first move can come (the master's first move taken to come then too,
//     until its first sync packet says where it is);
//   - a sync packet keeps the clock; one heard while the file does not play
//     joins late: the first line the master reaches a little after it;
//   - a stop of the file held stops it (what follows is the player's say);
//   - another file named stops the one held first and forgets the master.
#pragma once

#include "remote/RemoteTarget.h"
#include "sequence/PlaySchedule.h"
#include "sequence/PlaybackEngine.h"
#include "sync/SyncListener.h"

#include <QObject>
#include <memory>
#include <vector>

class CSlewClock;

// What a follower drives.
class CFollowedPlayer {
 public:
  virtual ~CFollowedPlayer() = default;
  // Makes `file` the one followed; false when it cannot be (nothing changes).
  virtual bool HoldFile(const QString& file) = 0;
  // The rows of the file held, as they play.
  virtual std::vector<PlayRow> HeldRows() = 0;
  // Whether the file held is playing on the clock.
  virtual bool PlaysHeld() = 0;
  // The lead-in and the music of the file held readied at line 1 (not while anything plays).
  virtual void PrepareHeld() = 0;
  // Plays the file held from `line` on the clock (what of it played is replaced).
  virtual void PlayHeld(int line) = 0;
  // Stops it at once: it is about to play from elsewhere, or another file comes.
  virtual void HaltHeld() = 0;
  // The master stopped it.
  virtual void MasterStopped() = 0;
};

class CSyncFollow : public QObject, public CSyncFollower {
  Q_OBJECT
 public:
  // A late join starts from the first line the master reaches this much
  // after the packet: time for the first row to be written.
  static constexpr qint64 kJoinLeadNs = 30 * PlaySchedule::kNsPerMs;
  // A first move comes this long after a start at the soonest: the first
  // row's wait and a short row's line time.
  static constexpr qint64 kStartLeadNs = PlaySchedule::kFirstRowNs + 5 * PlaySchedule::kNsPerMs;

  CSyncFollow(CFollowedPlayer& player, qint64 offsetNs, QObject* parent = nullptr);
  ~CSyncFollow() override;

  // Listens on `address`:`port` (senders beyond loopback only from
  // `allowed`), names mapped with `files`; why it could not, empty when it did.
  QString Listen(const QHostAddress& address, quint16 port, const QStringList& allowed, CSyncFiles files);
  void SetFiles(CSyncFiles files);
  // The clock the engine follows while the file held plays.
  CSlewClock& Clock() { return *m_clock; }
  CSyncListener* Listener() const { return m_listener; }
  // Whom it follows, the last packet's age, the offset, slewing or in step, the counts.
  RemoteStatus::Sync Status() const;
  // The file held; empty: none yet.
  QString HeldFile() const { return m_file; }

  // The listener's calls, also open to a source of its own (timecode).
  void SyncOpen(const QString& file) override;
  void SyncStart(const QString& file, qint64 placeNs, qint64 atNs) override;
  void SyncAt(const QString& file, qint64 placeNs, qint64 atNs) override;
  void SyncStop(const QString& file) override;

 private:
  bool Hold(const QString& file);
  void FollowFrom(qint64 placeNs);

  CFollowedPlayer& m_player;
  std::unique_ptr<CSlewClock> m_clock;
  CSyncListener* m_listener = nullptr;
  QString m_file;
};

// Whom `listener` follows, its last packet's age, `clock`'s offset, slewing or in step, the counts.
RemoteStatus::Sync SyncStatusOf(const CSyncListener& listener, const CSlewClock& clock);
// The first of `rows` at or after `placeNs`; rows.size() when none is.
int LineAtPlace(const std::vector<PlayRow>& rows, qint64 placeNs);
// Where `line` starts: the rows before it laid end to end.
qint64 PlaceOfLine(const std::vector<PlayRow>& rows, int line);
