#include "remote/HttpListener.h"

#include "remote/HttpRequest.h"
#include "remote/RemoteOptions.h"
#include "remote/RemotePage.h"
#include "remote/RemoteTarget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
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

QByteArray ErrorJson(int status) {
  return QByteArray("{\"error\": \"") + Reason(status) + "\"}";
}

}  // namespace

CHttpListener::CHttpListener(CRemoteTarget& target, QObject* parent)
    : QObject(parent), m_target(target), m_server(new QTcpServer(this)) {
  connect(m_server, &QTcpServer::newConnection, this, &CHttpListener::Accept);
}

QString CHttpListener::Listen(const QHostAddress& address, quint16 port, const QByteArray& token) {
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
    if (m_connections.size() >= size_t(kMaxConnections)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // The socket's own buffer holds no more than one request may be long.
    socket->setReadBufferSize(CHttpRequestReader::kMaxHeadBytes + CHttpRequestReader::kMaxBodyBytes);
    m_connections[socket] = std::make_unique<Connection>();
    connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.erase(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A request not whole in time is answered 408; a connection still open
    // after that (its peer not reading the answer) is cut.
    QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
      const auto it = m_connections.find(socket);
      if (it != m_connections.end() && !it->second->answered)
        Respond(socket, 408, "application/json", ErrorJson(408));
    });
    QTimer::singleShot(2 * kRequestTimeoutMs, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) Read(socket);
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
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void CHttpListener::Answer(QTcpSocket* socket, const HttpRequest& request) {
  const QByteArray json = "application/json";
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  if (request.path == "/") {
    if (!get) return Respond(socket, 405, json, ErrorJson(405));
    return Respond(socket, 200, "text/html; charset=utf-8", RemotePageHtml());
  }
  if (!request.path.startsWith("/api/")) return Respond(socket, 404, json, ErrorJson(404));
  if (!m_token.isEmpty()) {
    const QByteArray prefix = "Bearer ";
    const QByteArray given =
        request.authorization.startsWith(prefix) ? request.authorization.mid(prefix.size()).trimmed() : QByteArray();
    if (!TokensEqual(given, m_token)) return Respond(socket, 401, json, ErrorJson(401));
  }
  if (request.path == "/api/status") {
    if (!get) return Respond(socket, 405, json, ErrorJson(405));
    return Respond(socket, 200, json, StatusJson());
  }
  const bool known = request.path == "/api/play" || request.path == "/api/stop" || request.path == "/api/line";
  if (!known) return Respond(socket, 404, json, ErrorJson(404));
  if (!post) return Respond(socket, 405, json, ErrorJson(405));
  if (request.path == "/api/play") {
    if (!m_target.Play()) return Respond(socket, 409, json, ErrorJson(409));
  } else if (request.path == "/api/stop") {
    m_target.Stop();
  } else {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    const QJsonValue line = doc.object().value(QStringLiteral("line"));
    const double v = line.toDouble(-1);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !line.isDouble() || v != double(qint64(v)) ||
        v < 1 || v > INT32_MAX)
      return Respond(socket, 400, json, ErrorJson(400));
    if (!m_target.SelectLine(int(v))) return Respond(socket, 404, json, ErrorJson(404));
  }
  Respond(socket, 200, json, StatusJson());
}

void CHttpListener::Respond(QTcpSocket* socket, int status, const QByteArray& contentType, const QByteArray& body) {
  const auto it = m_connections.find(socket);
  if (it == m_connections.end() || it->second->answered) return;
  it->second->answered = true;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) + "\r\n";
  head += "Content-Type: " + contentType + "\r\n";
  head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
  socket->write(head);
  socket->write(body);
  // Closes once the answer is out; what the peer still sends is skipped.
  socket->disconnectFromHost();
}
