/*
 * Opens a pseudo-terminal, keeps both ends, and turns bytes written to the slave side into
 * Received signals on the Qt event loop. Open must succeed before Link, which points a symlink at
 * the slave path. Close undoes both and also runs from Open and the destructor.
 */
#include "tools/vboard/PtyBoardPort.h"

#include "tools/vboard/BoardLink.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

CPtyBoardPort::CPtyBoardPort(QObject* parent) : QObject(parent) {}

CPtyBoardPort::~CPtyBoardPort() { Close(); }

bool CPtyBoardPort::Open(QString* error) {
  Close();
  termios tio{};
  cfmakeraw(&tio);
  // CLOCAL ignores modem control lines, which a pseudo-terminal lacks; CREAD enables input.
  tio.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&tio, B9600);
  cfsetospeed(&tio, B9600);
  char name[256] = {};
  if (::openpty(&m_master, &m_slave, name, &tio, nullptr) != 0) {
    if (error) *error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // Close tests for -1, so a failed Open leaves it nothing to close.
    m_master = m_slave = -1;
    return false;
  }
  m_slavePath = QString::fromLocal8Bit(name);
  ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
  ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
  ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
  m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &CPtyBoardPort::OnReadable);
  return true;
}

bool CPtyBoardPort::Link(const QString& path, QString* error) {
  if (m_slavePath.isEmpty()) {
    if (error) *error = QStringLiteral("no terminal to link to");
    return false;
  }
  if (!PlaceLink(path, m_slavePath, error)) return false;
  m_linkPath = path;
  return true;
}

void CPtyBoardPort::Close() {
  if (!m_linkPath.isEmpty()) RemoveLinkIfOurs(m_linkPath, m_slavePath);
  m_linkPath.clear();
  // The notifier goes before its descriptor is closed, since Qt must not watch a closed one.
  delete m_notifier;
  m_notifier = nullptr;
  if (m_master >= 0) ::close(m_master);
  if (m_slave >= 0) ::close(m_slave);
  m_master = m_slave = -1;
}

void CPtyBoardPort::OnReadable() {
  QByteArray got;
  QString failure;
  char buf[4096];
  // Reads until EAGAIN, which relies on the master being non-blocking; a burst that takes several
  // reads still gives one Received.
  for (;;) {
    const ssize_t n = ::read(m_master, buf, sizeof buf);
    if (n > 0) {
      got.append(buf, int(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The line is gone (not while the slave is held, but a notifier left on
    // would fire without end).
    failure = n == 0 ? QStringLiteral("the line closed") : QString::fromLocal8Bit(std::strerror(errno));
    m_notifier->setEnabled(false);
    break;
  }
  // Bytes read before a failure are delivered ahead of Failed.
  if (!got.isEmpty()) emit Received(got);
  if (!failure.isEmpty()) emit Failed(failure);
}
