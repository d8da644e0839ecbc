// The HTTP listener: a small HTTP/1.1 server on the Qt thread, one request
// per connection (each answer closes it).
//   GET  /             the page (remote/RemotePage.h)
//   GET  /api/status   {"playing": bool, "line": int, "rows": int, "mediaMs": int, "file": "name"}
//   POST /api/play     start; answers the status (409 when there is nothing to play)
//   POST /api/stop     stop; answers the status
//   POST /api/line     {"line": i}: select line i; answers the status (400 for
//                      malformed JSON, 404 for no such line)
// With a token, every /api/ request must carry "Authorization: Bearer TOKEN"
// (else 401); the page itself holds nothing and asks for the token.
// Bad input is answered and the connection closed: a head over 8 KB (431),
// a body announced over 1 KB (413, answered before any of it is read), a
// request not finished within a few seconds (408). Connections beyond
// kMaxConnections are closed as they come.
#pragma once

#include "remote/HttpRequest.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <map>
#include <memory>

class CRemoteTarget;
class QTcpServer;
class QTcpSocket;

class CHttpListener : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxConnections = 32;
  static constexpr int kRequestTimeoutMs = 5000;

  CHttpListener(CRemoteTarget& target, QObject* parent = nullptr);
  // Binds `address`:`port`; returns why it could not, empty when it did.
  // An empty token takes every request (loopback only: see RemoteRefusal).
  QString Listen(const QHostAddress& address, quint16 port, const QByteArray& token);
  quint16 Port() const;

 private:
  void Accept();
  void Read(QTcpSocket* socket);
  // The status code and body of the answer to a whole request.
  void Answer(QTcpSocket* socket, const HttpRequest& request);
  void Respond(QTcpSocket* socket, int status, const QByteArray& contentType, const QByteArray& body);
  QByteArray StatusJson();

  CRemoteTarget& m_target;
  QTcpServer* m_server = nullptr;
  QByteArray m_token;
  // The open connections, each with its request as read so far and whether
  // it has been answered.
  struct Connection {
    CHttpRequestReader reader;
    bool answered = false;
  };
  std::map<QTcpSocket*, std::unique_ptr<Connection>> m_connections;
};
