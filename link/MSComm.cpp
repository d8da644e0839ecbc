#include "link/MSComm.h"

#include "res/Strings.h"
#include "res/StringsPort.h"

#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

QString ResolvePortDevice(int commPort, const QString& configured, const QString& overrideDevice) {
  if (!overrideDevice.isEmpty()) return overrideDevice;
  const QString name = configured.trimmed();
  if (!name.isEmpty()) {
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(name);
    if (m.hasMatch()) return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return name;
  }
  return QStringLiteral("/dev/ttyS%1").arg(commPort - 1);
}

namespace {
// Whether the line behind an open descriptor is hung up: the adapter was
// pulled or the other end of a pseudo-terminal closed. Qt's error text is
// stale then (it names whatever errno an earlier call left); the system's own
// word for using a hung-up line is what a write gives, EIO.
bool HungUp(int fd, QString* why) {
  if (fd < 0) return false;
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, 0) < 0 || !(p.revents & (POLLHUP | POLLERR | POLLNVAL))) return false;
  errno = 0;
  const bool failed = ::write(fd, "", 0) < 0;  // writes nothing on any line
  *why = QString::fromLocal8Bit(std::strerror(failed ? errno : EIO));
  return true;
}
}  // namespace

// The port is made once every member it reads (the settings) has its value.
CMSComm::CMSComm(QObject* parent) : QObject(parent) { m_port = NewPort(); }

CMSComm::~CMSComm() = default;

QSerialPort* CMSComm::NewPort() {
  auto* port = new QSerialPort(this);
  connect(port, &QSerialPort::readyRead, this, &CMSComm::OnReadyRead);
  connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError e) {
    if (port == m_port) OnError(int(e));
  });
  ApplySettings(port);
  return port;
}

void CMSComm::SetDeviceNames(const QString& configured, const QString& overrideDevice) {
  m_configured = configured;
  m_override = overrideDevice;
}

QString CMSComm::DeviceName() const { return ResolvePortDevice(m_commPort, m_configured, m_override); }

void CMSComm::SetCommPort(short port) { m_commPort = port; }

bool CMSComm::SetSettings(const QString& settings) {
  const QStringList f = settings.split(u',');
  if (f.size() != 4) return false;
  bool ok1, ok2, ok3;
  const int baud = f[0].toInt(&ok1);
  const int bits = f[2].toInt(&ok2);
  const double stop = f[3].toDouble(&ok3);
  if (!ok1 || !ok2 || !ok3 || bits < 5 || bits > 8) return false;
  QSerialPort::Parity parity;
  const QString p = f[1].trimmed().toLower();
  switch (p.isEmpty() ? 0 : p[0].unicode()) {
    case 'n': parity = QSerialPort::NoParity; break;
    case 'e': parity = QSerialPort::EvenParity; break;
    case 'o': parity = QSerialPort::OddParity; break;
    case 'm': parity = QSerialPort::MarkParity; break;
    case 's': parity = QSerialPort::SpaceParity; break;
    default: return false;
  }
  std::lock_guard<std::mutex> lock(m_lineMutex);
  m_baud = baud;
  m_parity = parity;
  m_dataBits = QSerialPort::DataBits(bits);
  m_stopBits = stop == 2 ? QSerialPort::TwoStop : stop == 1.5 ? QSerialPort::OneAndHalfStop : QSerialPort::OneStop;
  // About one second of the line (10 bits a byte) may wait for a slow board.
  m_outbox.SetCapacity(baud / 10);
  ApplySettings(m_port);
  return true;
}

void CMSComm::ApplySettings(QSerialPort* port) const {
  port->setBaudRate(m_baud);
  port->setParity(m_parity);
  port->setDataBits(m_dataBits);
  port->setStopBits(m_stopBits);
  port->setFlowControl(QSerialPort::NoFlowControl);
}

void CMSComm::NoteOpenFailure(QSerialPort* port, const QString& device) {
  m_openError = port->errorString();
  // Qt reports a refused open and a device locked by another program alike;
  // only the first means the user lacks the right to the device.
  const QByteArray path = QFile::encodeName(device);
  m_openDenied = port->error() == QSerialPort::PermissionError &&
                 ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

void CMSComm::Attach() {
  m_fd = int(m_port->handle());
  m_rest.clear();
  m_outbox.Clear();
  m_congested = false;
  delete m_writable;
  m_writable = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Write, this);
  m_writable->setEnabled(false);
  connect(m_writable, &QSocketNotifier::activated, this, &CMSComm::Drain);
}

void CMSComm::Detach() {
  m_fd = -1;
  m_rest.clear();
  m_outbox.Clear();  // what waited was for the line that is closing or was lost
  delete m_writable;
  m_writable = nullptr;
}

void CMSComm::SetPortOpen(bool open) {
  std::unique_lock<std::mutex> lock(m_lineMutex);
  if (!open) {
    Detach();
    if (m_port->isOpen()) m_port->close();
    return;
  }
  m_outbox.Clear();
  if (m_port->isOpen()) return;
  m_port->setPortName(DeviceName());
  m_congested = false;
  if (m_port->open(QIODevice::ReadWrite)) {  // the caller asks GetPortOpen()
    Attach();
    m_openError.clear();
    m_openDenied = false;
  } else {
    NoteOpenFailure(m_port, DeviceName());
  }
}

bool CMSComm::OpenDevice(const QString& name) {
  const QString device = ResolvePortDevice(m_commPort, name, QString());
  QSerialPort* port = NewPort();
  port->setPortName(device);
  if (!port->open(QIODevice::ReadWrite)) {
    NoteOpenFailure(port, device);
    delete port;  // never opened: nothing of it is left
    return false;
  }
  m_openError.clear();
  m_openDenied = false;
  {
    std::lock_guard<std::mutex> lock(m_lineMutex);
    Detach();
    QSerialPort* old = m_port;
    m_port = port;  // from here on, signals of the old port are ignored
    old->close();
    old->deleteLater();
    Attach();
  }
  SetDeviceNames(name, QString());
  return true;
}

bool CMSComm::GetPortOpen() const { return m_port->isOpen(); }

QByteArray CMSComm::GetInput() {
  if (!m_port->isOpen()) return {};
  return m_inputLen > 0 ? m_port->read(m_inputLen) : m_port->readAll();
}

qint64 CMSComm::WaitingBytes() const {
  std::lock_guard<std::mutex> lock(m_lineMutex);
  return m_outbox.Bytes() + m_rest.size();
}

void CMSComm::DiscardWaiting() {
  std::lock_guard<std::mutex> lock(m_lineMutex);
  m_outbox.Clear();
}

void CMSComm::SetOutput(const QByteArray& bytes) {
  bool congested = false, failed = false;
  QList<int> dropped;
  {
    std::lock_guard<std::mutex> lock(m_lineMutex);
    if (m_fd < 0) return;
    // In order: a message waits while anything before it waits.
    if (m_outbox.IsEmpty() && m_rest.isEmpty()) {
      failed = !WriteRaw(bytes);
    } else {
      // The line did not take the last message whole: the board is not keeping up.
      congested = !m_congested;
      m_congested = true;
      dropped = m_outbox.Push(bytes);
    }
  }
  // Told outside the lock: a listener may send again.
  if (congested) emit Congested();
  if (!dropped.isEmpty()) emit Dropped(dropped);
  if (failed) QMetaObject::invokeMethod(this, [this] { OnError(QSerialPort::WriteError); }, Qt::QueuedConnection);
}

bool CMSComm::WriteRaw(const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0) {
      done += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      return false;
    } else {
      break;  // the line is full
    }
  }
  if (done == bytes.size()) return true;
  // The rest goes as the line takes bytes again: one message at most, since
  // nothing more is written while anything waits.
  m_rest = bytes.mid(done);
  ArmWriteNotifier();
  return true;
}

void CMSComm::ArmWriteNotifier() {
  if (QThread::currentThread() == thread()) {
    if (m_writable) m_writable->setEnabled(true);
    return;
  }
  QMetaObject::invokeMethod(this, [this] {
    std::lock_guard<std::mutex> lock(m_lineMutex);
    if (m_writable && (!m_rest.isEmpty() || !m_outbox.IsEmpty())) m_writable->setEnabled(true);
  }, Qt::QueuedConnection);
}

// The line is writable again: the rest of the message, then what waits, in order.
void CMSComm::Drain() {
  bool failed = false;
  {
    std::lock_guard<std::mutex> lock(m_lineMutex);
    if (m_writable) m_writable->setEnabled(false);
    if (m_fd < 0) return;
    QByteArray next = std::move(m_rest);
    m_rest.clear();
    while (!failed && m_rest.isEmpty()) {
      if (next.isEmpty()) next = m_outbox.TakeFirst();
      if (next.isEmpty()) break;
      failed = !WriteRaw(next);
      next.clear();
    }
  }
  if (failed) OnError(QSerialPort::WriteError);
}

void CMSComm::OnReadyRead() {
  if (m_rThreshold <= 0) return;  // no receive events wanted
  m_commEvent = comEvReceive;
  emit OnComm();
}

void CMSComm::OnError(int error) {
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError &&
      error != QSerialPort::WriteError)
    return;
  if (!m_port->isOpen()) return;
  QString why;
  if (HungUp(int(m_port->handle()), &why)) {
    why = Str::T(Str::kPortHungUp).arg(DeviceName(), why);
  } else {
    // A full line (EAGAIN) on a device that is still there: the board is not
    // keeping up. What was handed stays in the port's buffer.
    if (error == QSerialPort::ResourceError) {
      m_port->clearError();
      bool first = false;
      {
        std::lock_guard<std::mutex> lock(m_lineMutex);
        first = !m_congested;
        m_congested = true;
      }
      if (first) emit Congested();
      return;
    }
    why = m_port->errorString();
  }
  // A hung-up line reports errors again and again in a busy loop while the
  // port stays open; closing on the first one ends the loop.
  {
    std::lock_guard<std::mutex> lock(m_lineMutex);
    Detach();
    m_port->close();
  }
  emit PortLost(why);
}
