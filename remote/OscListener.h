// The OSC listener: one UDP socket on the Qt thread, bound to the address
// asked for. Each datagram is read (remote/OscCommand.h) and acted on at once
// through the target; a sender beyond loopback that is not allowed, and
// anything that is no command, is dropped. A status request is answered to
// the sender's address and port.
#pragma once

#include "remote/RemoteOptions.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

class CRemoteTarget;
class QUdpSocket;

class COscListener : public QObject {
  Q_OBJECT
 public:
  COscListener(CRemoteTarget& target, QObject* parent = nullptr);
  // Binds `address`:`port`; returns why it could not, empty when it did.
  // Senders are taken from loopback, and from `allowed` beyond it.
  QString Listen(const QHostAddress& address, quint16 port, const QStringList& allowed);
  quint16 Port() const;

 private:
  void ReadPending();
  bool Allowed(const QHostAddress& sender) const;

  CRemoteTarget& m_target;
  QUdpSocket* m_socket = nullptr;
  QList<QHostAddress> m_allowed;
};
