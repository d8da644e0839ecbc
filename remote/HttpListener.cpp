/*
 * Accepts TCP connections, reads one HTTP request from each and answers it with the page, a status
 * or the result of a call on the remote target. Accept gives each socket an entry in
 * m_connections; Read feeds that entry's reader, Answer picks the route for a whole request, and
 * Respond writes the answer. Sockets are deleted late and timers fire in between, so Read, Respond
 * and the 408 timers look the socket up in the map again before they use its entry. The entry's
 * answered flag makes the first answer the only one, be it from a route, a refusal or a timeout.
 */
#include "remote/HttpListener.h"

#include "remote/HttpRequest.h"
#include "remote/RemoteOptions.h"
#include "remote/RemotePage.h"
#include "remote/RemoteTarget.h"
#include "remote/RequestOrigin.h"
#include "remote/ShowRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// A status without a phrase here, as a show route may hand over, still gets the word Error, so the
// status line keeps its form.
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Error";
  }
}

// The phrase goes in unescaped, which holds as long as no phrase in Reason has a quote or
// backslash; 404 gives {"error": "Not Found"}.
QByteArray ErrorJson(int status) {
  return QByteArray("{\"error\": \"") + Reason(status) + "\"}";
}

// A peer's address, an IPv4 one mapped into IPv6 written as IPv4.
QString PeerKey(const QHostAddress& address) {
  // toIPv4Address also takes a mapped address, so one machine gets one key whether it came in as
  // IPv4 or as mapped IPv6, and MakeRoomFor counts both kinds together.
  bool v4 = false;
  const quint32 a = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(a).toString() : address.toString();
}

}  // namespace

CHttpListener::CHttpListener(CRemoteTarget& target, QObject* parent)
    : QObject(parent), m_target(target), m_server(new QTcpServer(this)) {
  connect(m_server, &QTcpServer::newConnection, this, &CHttpListener::Accept);
}

QString CHttpListener::Listen(const QHostAddress& address, quint16 port, const QByteArray& token) {
  m_address = address;
  m_token = token;
  if (!m_server->listen(address, port))
    return QStringLiteral("HTTP: cannot listen on %1 port %2: %3")
        .arg(address.toString())
        .arg(port)
        .arg(m_server->errorString());
  return {};
}

quint16 CHttpListener::Port() const { return m_server->serverPort(); }

void CHttpListener::Accept() {
  while (QTcpSocket* socket = m_server->nextPendingConnection()) {
    const QString peer = PeerKey(socket->peerAddress());
    MakeRoomFor(peer);
    // The socket's own buffer holds no more than one request may be long.
    socket->setReadBufferSize(CHttpRequestReader::kMaxHeadBytes + CHttpRequestReader::kMaxBodyBytes);
    auto connection = std::make_unique<Connection>();
    connection->peer = peer;
    connection->order = ++m_accepted;
    m_connections[socket] = std::move(connection);
    // Only the pointer is used, as a key, since the socket part of the object is gone by now; for
    // an entry MakeRoomFor has already erased this does nothing.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.erase(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A head not whole soon, or a request not whole in time, is answered
    // 408; a connection still open after that (its peer not reading the
    // answer) is cut.
    QTimer::singleShot(kHeadTimeoutMs, socket, [this, socket] {
      const auto it = m_connections.find(socket);
      if (it != m_connections.end() && !it->second->answered && !it->second->reader.HeadDone())
        Respond(socket, 408, "application/json", ErrorJson(408));
    });
    QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
      const auto it = m_connections.find(socket);
      if (it != m_connections.end() && !it->second->answered)
        Respond(socket, 408, "application/json", ErrorJson(408));
    });
    // Counted from the accept: 10000 ms, which leaves a 408 sent at 5000 ms as long again to get
    // out.
    QTimer::singleShot(2 * kRequestTimeoutMs, socket, [socket] {
      socket->abort();
      // Needed for a socket already unconnected, where abort brings no disconnected signal; asking
      // twice does no harm.
      socket->deleteLater();
    });
    // Bytes that came before readyRead was connected would bring no signal of their own.
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void CHttpListener::MakeRoomFor(const QString& peer) {
  for (;;) {
    int fromPeer = 0;
    for (const auto& [socket, c] : m_connections) fromPeer += c->peer == peer ? 1 : 0;
    // At 8 the peer is full and one of its own must go, even if the listener as a whole has room;
    // at 7 it may still open one, given fewer than 32 in all.
    const bool peerFull = fromPeer >= kMaxPerPeer;
    if (!peerFull && m_connections.size() < size_t(kMaxConnections)) return;
    // The oldest without a whole request goes first, else the oldest
    // answered one (its peer is slow to take the answer): of the peer's own
    // when the peer is at its cap.
    QTcpSocket* oldest = nullptr;
    const Connection* chosen = nullptr;
    for (const auto& [socket, c] : m_connections) {
      if (peerFull && c->peer != peer) continue;
      // The map is ordered by pointer, so age comes from order alone: of 3 (answered), 5 and 9
      // (both unanswered) it picks 5, and 3 only when no unanswered one is left.
      const bool better = !chosen || (chosen->answered && !c->answered) ||
                          (chosen->answered == c->answered && c->order < chosen->order);
      if (better) {
        oldest = socket;
        chosen = c.get();
      }
    }
    if (!oldest) return;
    // Erased before abort, whose signals run at once: a Read or Respond for this socket then finds
    // no entry and returns. From here on chosen must not be used.
    m_connections.erase(oldest);
    oldest->abort();
    oldest->deleteLater();
  }
}

void CHttpListener::Read(QTcpSocket* socket) {
  const auto it = m_connections.find(socket);
  if (it == m_connections.end()) return;
  CHttpRequestReader* reader = &it->second->reader;
  if (it->second->answered) {
    // Answered already: what else comes is dropped unread into memory.
    socket->skip(socket->bytesAvailable());
    return;
  }
  // At most what the caps allow is taken from the socket at a time.
  const QByteArray bytes = socket->read(CHttpRequestReader::kMaxHeadBytes + CHttpRequestReader::kMaxBodyBytes);
  switch (reader->Feed(bytes)) {
    case CHttpRequestReader::State::NeedMore: break;
    case CHttpRequestReader::State::Refused:
      Respond(socket, reader->RefusalStatus(), "application/json", ErrorJson(reader->RefusalStatus()));
      break;
    case CHttpRequestReader::State::Ready: Answer(socket, reader->Request()); break;
  }
  // Bytes left in the socket may bring no further readyRead; the queued call takes them up after
  // other events have had their turn, and finds no entry if the socket has gone by then.
  if (socket->bytesAvailable() > 0) QMetaObject::invokeMethod(this, [this, socket] { Read(socket); }, Qt::QueuedConnection);
}

QByteArray CHttpListener::StatusJson() {
  const RemoteStatus s = m_target.Status();
  QJsonObject o;
  o.insert(QStringLiteral("playing"), s.playing);
  o.insert(QStringLiteral("line"), s.line);
  o.insert(QStringLiteral("rows"), s.rows);
  o.insert(QStringLiteral("mediaMs"), qint64(s.mediaMs));
  o.insert(QStringLiteral("file"), s.file);
  o.insert(QStringLiteral("estop"), s.estop);
  if (s.sync) {
    QJsonObject sync;
    sync.insert(QStringLiteral("following"), s.sync->following);
    sync.insert(QStringLiteral("lastPacketAgeMs"), s.sync->lastPacketAgeMs);
    sync.insert(QStringLiteral("offsetMs"), s.sync->offsetMs);
    sync.insert(QStringLiteral("state"), s.sync->slewing ? QStringLiteral("slewing") : QStringLiteral("in step"));
    sync.insert(QStringLiteral("taken"), s.sync->taken);
    sync.insert(QStringLiteral("dropped"), s.sync->dropped);
    o.insert(QStringLiteral("sync"), sync);
  }
  if (!s.boards.empty()) {
    QJsonArray boards;
    for (const RemoteStatus::Board& b : s.boards)
      boards.append(QJsonObject{{QStringLiteral("board"), b.number},
                                {QStringLiteral("name"), b.name},
                                {QStringLiteral("port"), b.port},
                                {QStringLiteral("open"), b.open}});
    o.insert(QStringLiteral("boards"), boards);
  }
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

int CHttpListener::Refusal(const HttpRequest& request) const {
  if (request.host.isEmpty()) return 400;  // HTTP/1.1 names its host
  // Host is settled before Origin, which is compared with it; the port is the one really bound,
  // asked from the server.
  if (!HostIsOwn(request.host, OwnHostsNow(m_address, Port()))) return 403;
  if (!OriginIsOwn(request.origin, request.host)) return 403;
  return 0;
}

void CHttpListener::Answer(QTcpSocket* socket, const HttpRequest& request) {
  const QByteArray json = "application/json";
  if (const int refusal = Refusal(request)) return Respond(socket, refusal, json, ErrorJson(refusal));
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  if (request.path == "/") {
    if (!get) return Respond(socket, 405, json, ErrorJson(405));
    return Respond(socket, 200, "text/html; charset=utf-8", RemotePageHtml());
  }
  if (!request.path.startsWith("/api/")) return Respond(socket, 404, json, ErrorJson(404));
  // Ahead of the route checks, so without the token an unknown /api/ path gives 401 like a known
  // one, and 404 only with it.
  if (!m_token.isEmpty() && !TokensEqual(BearerToken(request.authorization), m_token))
    return Respond(socket, 401, json, ErrorJson(401));
  if (request.path == "/api/status") {
    if (!get) return Respond(socket, 405, json, ErrorJson(405));
    return Respond(socket, 200, json, StatusJson());
  }
  int showStatus = 0;  // a running show's own routes (remote/ShowRoutes.h)
  QByteArray showBody;
  // True means the show routes have set status and body; otherwise the path goes on to the
  // commands below.
  if (AnswerShowRequest(m_target, request, &showStatus, &showBody)) return Respond(socket, showStatus, json, showBody);
  const bool known = request.path == "/api/play" || request.path == "/api/stop" || request.path == "/api/line" ||
                     request.path == "/api/home" || request.path == "/api/estop";
  // Path before method: GET /api/nothing gives 404, GET /api/play 405.
  if (!known) return Respond(socket, 404, json, ErrorJson(404));
  if (!post) return Respond(socket, 405, json, ErrorJson(405));
  if (request.path == "/api/play") {
    if (!m_target.Play()) return Respond(socket, 409, json, ErrorJson(409));
  } else if (request.path == "/api/stop") {
    m_target.Stop();
  } else if (request.path == "/api/home") {
    m_target.Home();
  } else if (request.path == "/api/estop") {
    m_target.EmergencyStop();
  } else {
    // Only /api/line gets here, by the list in known; a path added there needs a branch of its own
    // above, or its body is read as a line request.
    int line = 0;
    if (const int refused = ReadLineRequest(request.body, &line)) return Respond(socket, refused, json, ErrorJson(refused));
    if (!m_target.SelectLine(line)) return Respond(socket, 404, json, ErrorJson(404));
  }
  // Read after the command, so the answer shows the state it left.
  Respond(socket, 200, json, StatusJson());
}

void CHttpListener::Respond(QTcpSocket* socket, int status, const QByteArray& contentType, const QByteArray& body) {
  const auto it = m_connections.find(socket);
  if (it == m_connections.end() || it->second->answered) return;
  it->second->answered = true;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) + "\r\n";
  head += "Content-Type: " + contentType + "\r\n";
  head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  // No page elsewhere may show this one in a frame (and so trick a click).
  head += "X-Frame-Options: DENY\r\nContent-Security-Policy: frame-ancestors 'none'\r\n";
  head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
  socket->write(head);
  socket->write(body);
  // Closes once the answer is out; what the peer still sends is skipped.
  socket->disconnectFromHost();
}
