/*
 * Timestamps bytes read from a descriptor on a background thread and works out when a serial line
 * would have delivered each one. The constructor starts the thread, which appends to one list
 * under a mutex; the accessors work on a copy of it, so they can be called while reading goes on.
 * Stopping joins the thread, and destruction does the same. Media positions are sampled on the
 * same steady clock, so the two sets of times can be compared directly.
 */
#include "support/LineWatch.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

qint64 CLineWatch::NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A byte takes ten bit times: at 9600 baud, 10000000000 / 9600 = 1041666 ns with the fraction
// dropped. The baud rate must not be 0.
CLineWatch::CLineWatch(int masterFd, qint32 baud) : m_fd(masterFd), m_byteNs(10 * qint64(1000000000) / baud) {
  m_thread = std::thread([this] { Run(); });
  // Read as promptly as the system allows; an ordinary priority otherwise.
  sched_param p{};
  p.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(m_thread.native_handle(), SCHED_FIFO, &p);
}

CLineWatch::~CLineWatch() { Stop(); }

// The thread notices the flag once its current poll ends, which takes at most about 10 ms without
// input. Testing joinable lets the destructor call this again after an explicit stop.
void CLineWatch::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void CLineWatch::Run() {
  qint64 lineFreeNs = 0;  // when the byte before has fully arrived
  while (!m_stop) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
    unsigned char buf[4096];
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    const qint64 now = NowNs();
    if (n <= 0) continue;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (ssize_t i = 0; i < n; ++i) {
      // A byte queues behind the one before it, but after a pause the line starts afresh at the
      // read time. At 9600 baud, two bytes read at 0 end at 1041666 and 2083332 ns; one read at
      // 5000000 ends at 6041666.
      lineFreeNs = std::max(lineFreeNs, now) + m_byteNs;
      m_bytes.push_back({buf[i], now, lineFreeNs});
    }
  }
}

std::vector<CLineWatch::Byte> CLineWatch::Bytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bytes;
}

QByteArray CLineWatch::Data() const {
  QByteArray out;
  for (const Byte& b : Bytes()) out.append(char(b.value));
  return out;
}

std::vector<qint64> CLineWatch::EndsNs() const {
  std::vector<qint64> out;
  for (const Byte& b : Bytes())
    if (b.value == 0xFF) out.push_back(b.arrivedNs);
  return out;
}

// Counts an end byte as soon as it is read, so its arrival stamp may still lie ahead of the clock
// when this returns true.
bool CLineWatch::WaitForEnds(int n, int ms) const {
  const qint64 until = NowNs() + qint64(ms) * 1000000;
  while (int(EndsNs().size()) < n) {
    if (NowNs() > until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void CMediaStartWatch::Sample(const std::function<qint64()>& position, const std::function<bool()>& done, int ms) {
  const qint64 until = CLineWatch::NowNs() + qint64(ms) * 1000000;
  while (CLineWatch::NowNs() < until && !done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const qint64 before = CLineWatch::NowNs();
    const qint64 pos = position();
    // The position call takes time itself, so its result is paired with the midpoint between the
    // clock readings on either side of it.
    if (pos >= 0) Add((before + CLineWatch::NowNs()) / 2, pos);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool Ffmpeg(const QList<QString>& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool MakeToneMp3(const QString& path, double seconds) {
  return Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", QString::number(seconds), "-c:a", "libmp3lame",
                 path});
}
