// The remote control: the OSC and HTTP listeners asked for, both driving one
// target. Nothing listens unless a port is given; both bind the loopback
// address unless told another, and beyond loopback only with a token (HTTP)
// and allowed senders (OSC) (see RemoteRefusal).
#pragma once

#include "remote/RemoteOptions.h"

#include <QObject>

class CHttpListener;
class COscListener;
class CRemoteTarget;

class CRemoteControl : public QObject {
  Q_OBJECT
 public:
  CRemoteControl(CRemoteTarget& target, QObject* parent = nullptr);
  ~CRemoteControl() override;
  // Starts the listeners `options` asks for; returns why it could not (and
  // then listens on nothing), empty when it did.
  QString Start(const RemoteOptions& options);
  // The ports bound (0: not listening); an asked port 0 is not listening either.
  quint16 OscPort() const;
  quint16 HttpPort() const;

 private:
  CRemoteTarget& m_target;
  COscListener* m_osc = nullptr;
  CHttpListener* m_http = nullptr;
};
