/*
 * Receives OSC datagrams over UDP and turns them into calls on the remote target. ReadPending
 * checks the sender with Allowed, has DecodeOscCommand read the bytes and switches on the kind.
 * Status replies leave through the same socket; the other commands get no reply, even when the
 * target refuses them.
 */
#include "remote/OscListener.h"

#include "remote/OscCommand.h"
#include "remote/RemoteTarget.h"
#include "remote/ShowRoutes.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {
// The longest datagram read whole; longer ones are no command of ours.
constexpr qint64 kMaxDatagram = 512;
}

COscListener::COscListener(CRemoteTarget& target, QObject* parent)
    : QObject(parent), m_target(target), m_socket(new QUdpSocket(this)) {
  connect(m_socket, &QUdpSocket::readyRead, this, &COscListener::ReadPending);
}

QString COscListener::Listen(const QHostAddress& address, quint16 port, const QStringList& allowed) {
  m_allowed.clear();
  // Numeric addresses only: QHostAddress looks up no names.
  for (const QString& a : allowed) m_allowed.append(QHostAddress(a));
  if (!m_socket->bind(address, port))
    return QStringLiteral("OSC: cannot listen on %1 port %2: %3")
        .arg(address.toString())
        .arg(port)
        .arg(m_socket->errorString());
  return {};
}

quint16 COscListener::Port() const { return m_socket->localPort(); }

bool COscListener::Allowed(const QHostAddress& sender) const {
  if (sender.isLoopback()) return true;
  // Tolerant, so a sender seen as mapped IPv6 still matches an entry written as IPv4.
  for (const QHostAddress& a : m_allowed)
    if (a.isEqual(sender, QHostAddress::TolerantConversion)) return true;
  return false;
}

void COscListener::ReadPending() {
  // Emptied in one go, as readyRead does not come again while a datagram is left waiting.
  while (m_socket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = m_socket->receiveDatagram(kMaxDatagram);
    // The datagram is already taken from the socket, so continue drops it and goes on to the next.
    if (!datagram.isValid() || !Allowed(datagram.senderAddress())) continue;
    const OscCommand command = DecodeOscCommand(datagram.data());
    switch (command.kind) {
      case OscCommand::Kind::Play: m_target.Play(); break;
      case OscCommand::Kind::Stop: m_target.Stop(); break;
      case OscCommand::Kind::Home: m_target.Home(); break;
      case OscCommand::Kind::EmergencyStop: m_target.EmergencyStop(); break;
      case OscCommand::Kind::Line: m_target.SelectLine(command.line); break;
      case OscCommand::Kind::Status:
        m_socket->writeDatagram(EncodeOscStatus(m_target.Status()), datagram.senderAddress(),
                                quint16(datagram.senderPort()));
        break;
      case OscCommand::Kind::ShowStop:
        // Show is asked for at each datagram; on null the command is dropped.
        if (CShowTarget* show = m_target.Show()) show->StopShow(command.text);
        break;
      case OscCommand::Kind::ShowStatus:
        if (CShowTarget* show = m_target.Show())
          m_socket->writeDatagram(EncodeOscShowStatus(show->ShowStatus()), datagram.senderAddress(),
                                  quint16(datagram.senderPort()));
        break;
      case OscCommand::Kind::Address:
        if (CShowTarget* show = m_target.Show()) show->OscTrigger(command.text);
        break;
      // Named rather than covered by a default, so that a compiler can warn of a kind left out.
      case OscCommand::Kind::None: break;
    }
  }
}
