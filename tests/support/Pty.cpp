/*
 * Holds both ends of a raw pseudo-terminal and reads from the master what was written to the
 * slave. The master is non-blocking, so Read waits in poll, ReadN alternates reads with the event
 * loop, and Drain ends once nothing is waiting. A side that is closed or never opened is -1, which
 * the reads and closes check first.
 */
#include "support/Pty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

CPty::CPty() {
  char name[256] = {};
  termios tio{};
  cfmakeraw(&tio);
  if (openpty(&m_master, &m_slave, name, &tio, nullptr) == 0) {
    m_slavePath = QString::fromLocal8Bit(name);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // A program the test starts holds neither side: closing the master is
    // then a hang-up it sees.
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
  }
}

CPty::~CPty() {
  CloseMaster();
  CloseSlave();
}

void CPty::CloseMaster() {
  if (m_master >= 0) ::close(m_master);
  m_master = -1;
}

void CPty::CloseSlave() {
  if (m_slave >= 0) ::close(m_slave);
  m_slave = -1;
}

QByteArray CPty::Read(int ms) {
  QByteArray out;
  if (m_master < 0) return out;
  pollfd p{m_master, POLLIN, 0};
  int wait = ms;
  // A hang-up with no data left sets no POLLIN and ends the loop early.
  while (::poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
    char buf[4096];
    const ssize_t n = ::read(m_master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, int(n));
    wait = 20;  // then until the line is quiet
  }
  return out;
}

QByteArray CPty::ReadN(int n, int ms) {
  QByteArray out;
  QElapsedTimer t;
  t.start();
  while (out.size() < n && t.elapsed() < ms && m_master >= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    char buf[4096];
    const ssize_t r = ::read(m_master, buf, sizeof buf);
    if (r > 0) out.append(buf, int(r));
    else ::usleep(500);
  }
  return out;
}

void CPty::Drain() {
  if (m_master < 0) return;
  char buf[4096];
  while (::read(m_master, buf, sizeof buf) > 0) {
  }
}

bool PointLink(const QString& link, const QString& target) {
  const QString tmp = link + QStringLiteral(".new");
  // A leftover link of this name would make QFile::link fail.
  QFile::remove(tmp);
  // rename replaces an existing `link` atomically, so the name is never absent in between.
  return QFile::link(target, tmp) &&
         ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(link).constData()) == 0;
}
