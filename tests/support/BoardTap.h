// The board's side of a pseudo-terminal: a thread of its own reads the master
// and keeps every byte, and for each message's end byte (255) when it was read
// (on `clock`) and when it reaches a board on a 9600-baud line: its read time,
// where the pseudo-terminal delivers a message at once, plus the line time of
// its message.
#pragma once

#include "support/Pty.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class CBoardTap {
 public:
  // Normal: the reader runs as any thread. RealTime: it asks for a real-time
  // priority, to note arrivals on time on a busy machine where the system allows it.
  enum class Reader { Normal, RealTime };

  explicit CBoardTap(std::function<qint64()> clock = SteadyNs, Reader reader = Reader::Normal);
  ~CBoardTap();  // stops reading
  void Stop();  // stops reading (once; what was read stays)
  CBoardTap(const CBoardTap&) = delete;
  CBoardTap& operator=(const CBoardTap&) = delete;

  CPty pty;

  QByteArray Bytes() const;
  int Messages() const;  // end bytes read so far
  QList<qint64> EndsReadNs() const;  // when each end byte was read
  QList<qint64> EndsNs() const;  // when each end byte reached the board
  QList<qint64> EndsFromFirst() const;  // EndsNs() less the first of them
  // Runs the event loop until `n` messages arrived or `ms` passed.
  bool WaitForMessages(int n, int ms = 10000) const;

  // std::chrono::steady_clock in ns.
  static qint64 SteadyNs();

 private:
  void Run(Reader reader);

  std::function<qint64()> m_clock;
  std::atomic<bool> m_reading{true};
  mutable std::mutex m_mutex;
  QByteArray m_bytes;
  QList<qint64> m_endsReadNs;
  QList<qint64> m_endsNs;
  qint64 m_messageStart = 0;  // bytes before the message being read
  std::thread m_thread;
};
