// Leading other players (--sync-master): MultiSync start, sync and stop
// packets for what plays, unicast to the players named. A sync packet goes
// with the row written at or after every 4th frame for the first 32 frames,
// then every 10th, a frame being `stepMs` (the board's 20 ms unit unless
// told 25 or 50); each names the row's frame and says the master's place at
// the moment it is sent: the row's place plus how long after it was due. With music, media packets
// go too (about twice a second). Plain sockets: Start and Stop come on the
// host's thread, Row on the engine's, one at a time under a lock.
#pragma once

#include "sync/SyncOptions.h"

#include <QString>
#include <mutex>
#include <vector>

class CSyncSender {
 public:
  static constexpr qint64 kMediaEveryNs = 500000000;

  CSyncSender(const QList<SyncTarget>& targets, int stepMs);
  ~CSyncSender();
  CSyncSender(const CSyncSender&) = delete;
  CSyncSender& operator=(const CSyncSender&) = delete;

  // Playback starts from `placeNs` of `sequence` (its file name), with the
  // medium `media` alongside (empty: none).
  void Start(const QString& sequence, const QString& media, qint64 placeNs);
  // A row at `placeNs` was written `sinceDueNs` after it was due (negative: before).
  void Row(qint64 placeNs, qint64 sinceDueNs);
  void Stop();
  qint64 Sent() const;

 private:
  // With the lock held; the frame the row's (-1: the place's).
  void SendAll(int syncType, int fileType, qint64 placeNs, const QString& name, qint64 frame = -1);

  mutable std::mutex m_mutex;
  int m_fd = -1;
  std::vector<std::pair<quint32, quint16>> m_to;  // IPv4 address and port, host order
  int m_stepMs;
  QString m_sequence, m_media;
  bool m_playing = false;
  qint64 m_nextFrame = 0;
  qint64 m_nextMediaNs = 0;
  qint64 m_sent = 0;
};
