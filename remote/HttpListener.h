// The HTTP listener: a small HTTP/1.1 server on the Qt thread, one request
// per connection (each answer closes it).
//   GET  /             the page (remote/RemotePage.h)
//   GET  /api/status   {"playing": bool, "line": int, "rows": int, "mediaMs": int, "file": "name"}
//   POST /api/play     start; answers the status (409 when there is nothing to play)
//   POST /api/stop     stop; answers the status
//   POST /api/line     {"line": i}: select line i; answers the status (400 for
//                      malformed JSON, 404 for no such line)
// A request from elsewhere than this machine's own clients is refused (403)
// before anything else (remote/RequestOrigin.h): a Host that is not one of
// the machine's names or addresses, an Origin that is not the page's own, a
// command whose body a web page may send unasked. Every answer forbids
// framing the page.
// With a token, every /api/ request must carry "Authorization: Bearer TOKEN"
// (else 401); the page itself holds nothing and asks for the token.
// Bad input is answered and the connection closed: a head over 8 KB (431),
// a body announced over 1 KB (413, answered before any of it is read), a
// head not whole within kHeadTimeoutMs or a request not whole within
// kRequestTimeoutMs (408). Idle connections never keep a request out: one
// peer address holds at most kMaxPerPeer connections and all together at
// most kMaxConnections; a connection beyond either closes the oldest one
// without a whole request (else the oldest one) to make room.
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
  static constexpr int kMaxPerPeer = 8;
  static constexpr int kHeadTimeoutMs = 1000;
  static constexpr int kRequestTimeoutMs = 5000;

  CHttpListener(CRemoteTarget& target, QObject* parent = nullptr);
  // Binds `address`:`port`; returns why it could not, empty when it did.
  // An empty token takes every request (loopback only: see RemoteRefusal).
  QString Listen(const QHostAddress& address, quint16 port, const QByteArray& token);
  quint16 Port() const;

 private:
  void Accept();
  // Closes connections until one more from `peer` fits within the caps.
  void MakeRoomFor(const QString& peer);
  void Read(QTcpSocket* socket);
  // 0 when the request may be answered; else the status it is refused with.
  int Refusal(const HttpRequest& request) const;
  // The status code and body of the answer to a whole request.
  void Answer(QTcpSocket* socket, const HttpRequest& request);
  void Respond(QTcpSocket* socket, int status, const QByteArray& contentType, const QByteArray& body);
  QByteArray StatusJson();

  CRemoteTarget& m_target;
  QTcpServer* m_server = nullptr;
  QHostAddress m_address;
  QByteArray m_token;
  // The open connections, each with its request as read so far, its peer's
  // address, when it came (a count) and whether it has been answered (every
  // whole request is answered at once).
  struct Connection {
    CHttpRequestReader reader;
    QString peer;
    quint64 order = 0;
    bool answered = false;
  };
  quint64 m_accepted = 0;
  std::map<QTcpSocket*, std::unique_ptr<Connection>> m_connections;
};
