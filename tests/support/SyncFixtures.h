// Fixtures for playing in step: numbered rows of 20 ms, a MultiSync master
// written from the published layout (its own thread, its own clock rate),
// garbage datagrams, a UDP watch that stamps what comes, and linear timecode
// made by libltc's encoder, as samples or a WAV file.
#pragma once

#include "sync/LtcTimecode.h"
#include "sync/MultiSyncPacket.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <netinet/in.h>
#include <thread>
#include <vector>

inline constexpr int kSyncStepMs = 20;
inline constexpr int kLtcSampleRate = 48000;

// Channel 1 of row i: tells the rows apart on the line.
int SyncRowPosition(int row);
// A new sequence file of `rows` rows of 20 ms, row i moving channel 1 to SyncRowPosition(i).
void WriteSyncRows(const QString& path, int rows);
// A sync packet laid out byte by byte from the Falcon Player's control header.
QByteArray SyncBytes(quint8 syncType, quint32 frame, float seconds, const QByteArray& name);
// Sleeps until `steadyNs` on std::chrono::steady_clock.
void SleepUntil(qint64 steadyNs);

// A master on its own thread: its place 0 at `zeroNs` (steady clock), its
// clock `rate` times ours. It sends start (unless joining late), then a
// sync every 4 frames of 20 ms for the first 32 and every 10 after, each
// with the frame's time, from `fromFrame` to `toFrame`, then stop (unless
// `sendsStop` is false: another master goes on from there).
class CTestMaster {
 public:
  CTestMaster(quint16 port, QByteArray name);
  ~CTestMaster();
  void Send(const QByteArray& b) const;
  // When the master's timeline reaches `placeNs`.
  qint64 TimeOf(qint64 placeNs) const;
  void Run(int fromFrame, int toFrame, bool start);
  void Join();
  qint64 zeroNs = 0;
  double rate = 1.0;
  std::atomic<bool> stop{false};
  bool sendsStop = true;

 private:
  QByteArray m_name;
  int m_fd = -1;
  sockaddr_in m_to{};
  std::thread m_thread;
};

class CBoardTap;

struct Followed {
  QList<int> rows;        // the row of each message, by its channel 1 position (from `firstRow` on)
  QList<qint64> offNs;    // each end byte's time less the master's for its row
  qint64 p99Ns = 0;
  qint64 worstNs = 0;
};

// The messages on the board from the `skip`th on, each taken as the next
// row from `firstRow` on, against the master's timeline (`offsetNs` later).
Followed Against(const CBoardTap& tap, const CTestMaster& master, int firstRow, qint64 offsetNs = 0, int skip = 0);

// `count` random datagrams to the master's player, half of them starting as a sync packet does, spread over `ms`.
void SendGarbage(const CTestMaster& master, int count, int ms);

// A UDP socket on 127.0.0.1 read by a thread of its own, each datagram stamped as it comes.
class CPacketWatch {
 public:
  CPacketWatch();
  ~CPacketWatch();
  QList<std::pair<qint64, MultiSync::Packet>> Stop();
  quint16 port = 0;

 private:
  int m_fd = -1;
  std::atomic<bool> m_stop{false};
  QList<std::pair<qint64, MultiSync::Packet>> m_heard;
  std::thread m_thread;
};

// LTC from `start` for `frames` frames at `fps` made by libltc's encoder, as
// 16-bit samples at 48 kHz; `frameStarts` gets the sample each frame began at.
std::vector<qint16> EncodeLtc(double fps, const Timecode& start, int frames, std::vector<qint64>* frameStarts = nullptr);
// 16-bit mono 48 kHz samples as a WAV file.
bool WriteWav(const QString& path, const std::vector<qint16>& samples);
