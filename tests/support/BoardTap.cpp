/*
 * Records what arrives at the master on a background thread, while the test thread reads the
 * results through locked copies. Run appends bytes and, at each 0xFF, adds one entry to both time
 * lists, so their indices match. Stop ends the thread but leaves the record readable.
 */
#include "support/BoardTap.h"

#include "link/LineTime.h"

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

CBoardTap::CBoardTap(std::function<qint64()> clock, Reader reader) : m_clock(std::move(clock)) {
  // Started in the body, once all members the thread uses are constructed.
  m_thread = std::thread([this, reader] { Run(reader); });
}

CBoardTap::~CBoardTap() { Stop(); }

void CBoardTap::Stop() {
  m_reading = false;
  // The joinable test lets the destructor call this again after an explicit Stop.
  if (m_thread.joinable()) m_thread.join();
}

void CBoardTap::Run(Reader reader) {
  if (reader == Reader::RealTime) {
    sched_param s{};
    s.sched_priority = 30;
    ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &s);
  }
  while (m_reading) {
    pollfd p{pty.MasterFd(), POLLIN, 0};
    // The 5 ms timeout lets the loop notice m_reading turning false when nothing arrives.
    if (::poll(&p, 1, 5) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(pty.MasterFd(), buf, sizeof buf);
    // Taken before the lock, so a waiting reader cannot delay it; all ends in one chunk share it.
    const qint64 now = m_clock();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (ssize_t i = 0; i < n; ++i) {
      m_bytes.append(buf[i]);
      if (quint8(buf[i]) != 0xFF) continue;
      m_endsReadNs << now;
      // The length includes the end byte, and m_messageStart lasts across reads, so a split
      // message counts whole.
      m_endsNs << now + LineTimeNs(m_bytes.size() - m_messageStart, 9600);
      m_messageStart = m_bytes.size();
    }
  }
}

QByteArray CBoardTap::Bytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bytes;
}

int CBoardTap::Messages() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return int(m_endsNs.size());
}

QList<qint64> CBoardTap::EndsReadNs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_endsReadNs;
}

QList<qint64> CBoardTap::EndsNs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_endsNs;
}

QList<qint64> CBoardTap::EndsFromFirst() const {
  QList<qint64> out;
  const QList<qint64> ends = EndsNs();
  // With no ends the loop does not run, so first() is not called on an empty list.
  for (qint64 e : ends) out << e - ends.first();
  return out;
}

bool CBoardTap::WaitForMessages(int n, int ms) const {
  QElapsedTimer t;
  t.start();
  while (Messages() < n && t.elapsed() < ms) QTest::qWait(2);
  return Messages() >= n;
}

qint64 CBoardTap::SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
