// Listening for a MultiSync master: one UDP socket on the Qt thread, bound to
// the listen address. Each datagram is stamped with when it was read
// (std::chrono::steady_clock), read (sync/MultiSyncPacket.h), its file name
// mapped to a sequence (sync/SyncFiles.h) and handed to the follower. A
// sender beyond loopback that is not allowed, a packet that is not a sync
// packet we follow, and a name that maps to no sequence are dropped and
// counted, nothing more. Media packets count only while the master sends no
// sequence packets (none for kSequenceQuietNs).
#pragma once

#include "sync/MultiSyncPacket.h"
#include "sync/SyncFiles.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

class QUdpSocket;

// What a follower is told; `atNs` is when the packet was read.
class CSyncFollower {
 public:
  virtual ~CSyncFollower() = default;
  virtual void SyncOpen(const QString& file) = 0;
  virtual void SyncStart(const QString& file, qint64 placeNs, qint64 atNs) = 0;
  virtual void SyncAt(const QString& file, qint64 placeNs, qint64 atNs) = 0;
  virtual void SyncStop(const QString& file) = 0;
};

struct SyncCounts {
  qint64 taken = 0;
  qint64 shortPackets = 0;
  qint64 otherType = 0;
  qint64 badTime = 0;
  qint64 unknownFile = 0;  // no name, or one that maps to no sequence
  qint64 refusedSender = 0;
  qint64 Dropped() const { return shortPackets + otherType + badTime + unknownFile + refusedSender; }
};

class CSyncListener : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kSequenceQuietNs = 2000000000;

  CSyncListener(CSyncFollower& follower, CSyncFiles files, QObject* parent = nullptr);
  // Binds `address`:`port`; the reason it could not, empty when it did.
  // Senders are taken from loopback, and from `allowed` beyond it.
  QString Listen(const QHostAddress& address, quint16 port, const QStringList& allowed);
  quint16 Port() const;
  // Names are mapped with `files` from now on (the window opened another sequence).
  void SetFiles(CSyncFiles files) { m_files = std::move(files); }
  SyncCounts Counts() const { return m_counts; }
  QString LastSender() const { return m_lastSender; }  // who the last packet taken came from
  qint64 LastTakenNs() const { return m_lastTakenNs; }  // when (steady clock); -1: none yet

 private:
  void ReadPending();
  bool Allowed(const QHostAddress& sender) const;
  void Take(const MultiSync::Packet& packet, qint64 atNs);

  CSyncFollower& m_follower;
  CSyncFiles m_files;
  QUdpSocket* m_socket;
  QList<QHostAddress> m_allowed;
  SyncCounts m_counts;
  QString m_lastSender;
  qint64 m_lastTakenNs = -1;
  qint64 m_lastSequenceNs = -1;  // when the last sequence packet came
};
