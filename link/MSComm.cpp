#include "link/MSComm.h"

#include <QRegularExpression>
#include <QSerialPort>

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

CMSComm::CMSComm(QObject* parent) : QObject(parent), m_port(new QSerialPort(this)) {
  connect(m_port, &QSerialPort::readyRead, this, &CMSComm::OnReadyRead);
  connect(m_port, &QSerialPort::errorOccurred, this,
          [this](QSerialPort::SerialPortError e) { OnError(int(e)); });
}

CMSComm::~CMSComm() = default;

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
  m_port->setBaudRate(baud);
  m_port->setParity(parity);
  m_port->setDataBits(QSerialPort::DataBits(bits));
  m_port->setStopBits(stop == 2 ? QSerialPort::TwoStop
                      : stop == 1.5 ? QSerialPort::OneAndHalfStop
                                    : QSerialPort::OneStop);
  m_port->setFlowControl(QSerialPort::NoFlowControl);
  return true;
}

qint32 CMSComm::BaudRate() const { return m_port->baudRate(); }

void CMSComm::SetPortOpen(bool open) {
  if (!open) {
    if (m_port->isOpen()) m_port->close();
    return;
  }
  if (m_port->isOpen()) return;
  m_port->setPortName(DeviceName());
  m_port->open(QIODevice::ReadWrite);  // the caller asks GetPortOpen()
}

bool CMSComm::GetPortOpen() const { return m_port->isOpen(); }

QByteArray CMSComm::GetInput() {
  if (!m_port->isOpen()) return {};
  return m_inputLen > 0 ? m_port->read(m_inputLen) : m_port->readAll();
}

void CMSComm::SetOutput(const QByteArray& bytes) {
  if (!m_port->isOpen()) return;
  m_port->write(bytes);
  m_port->flush();  // out now, not at the next turn of the event loop
}

void CMSComm::OnReadyRead() {
  if (m_rThreshold <= 0) return;  // no receive events wanted
  m_commEvent = comEvReceive;
  emit OnComm();
}

void CMSComm::OnError(int error) {
  // A pulled adapter (or a closed pseudo-terminal master) reports ReadError,
  // and keeps reporting it in a busy loop while the port stays open; a write
  // then adds ResourceError. Closing on the first one ends the loop.
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError &&
      error != QSerialPort::WriteError)
    return;
  if (!m_port->isOpen()) return;
  const QString why = m_port->errorString();
  m_port->close();
  emit PortLost(why);
}
