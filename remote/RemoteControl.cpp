/*
 * Checks the options before creating any socket, then starts OSC and HTTP in turn, HTTP only if
 * OSC left `why` empty; both listeners share one target.
 */
#include "remote/RemoteControl.h"

#include "remote/HttpListener.h"
#include "remote/OscListener.h"

#include <QHostAddress>

CRemoteControl::CRemoteControl(CRemoteTarget& target, QObject* parent) : QObject(parent), m_target(target) {}

CRemoteControl::~CRemoteControl() = default;

QString CRemoteControl::Start(const RemoteOptions& options) {
  const QString refusal = RemoteRefusal(options);
  if (!refusal.isEmpty()) return refusal;
  const QHostAddress address(options.listen);
  QString why;
  if (options.oscPort != 0) {
    m_osc = new COscListener(m_target, this);
    why = m_osc->Listen(address, options.oscPort, options.allow);
  }
  if (why.isEmpty() && options.httpPort != 0) {
    m_http = new CHttpListener(m_target, this);
    why = m_http->Listen(address, options.httpPort, options.token);
  }
  // When HTTP fails, OSC may already be bound, so both go. Deleting a null pointer does nothing,
  // and the nulls make both port getters return 0.
  if (!why.isEmpty()) {
    delete m_osc;
    delete m_http;
    m_osc = nullptr;
    m_http = nullptr;
  }
  return why;
}

quint16 CRemoteControl::OscPort() const { return m_osc ? m_osc->Port() : 0; }
quint16 CRemoteControl::HttpPort() const { return m_http ? m_http->Port() : 0; }
