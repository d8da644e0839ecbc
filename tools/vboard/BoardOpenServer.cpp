/*
 * Takes one newline-ended request per local connection, answers it with one line and hangs up.
 * Listen comes first; after it, each connection's readyRead leads to Take, which may run several
 * times for one request. What Take must remember between runs sits on the client socket itself as
 * the properties "got" and "answered", so clients never mix.
 */
#include "tools/vboard/BoardOpenServer.h"

#include "common/BoardOpenLink.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

#include <sys/stat.h>

namespace {
// The disconnect waits until the written line has gone out, so the client still gets its answer.
void Answer(QLocalSocket* client, const QByteArray& line) {
  client->write(line + '\n');
  client->disconnectFromServer();
}
}  // namespace

CBoardOpenServer::CBoardOpenServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
      connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      connect(client, &QLocalSocket::readyRead, this, [this, client] { Take(client); });
    }
  });
}

CBoardOpenServer::~CBoardOpenServer() { m_server->close(); }

bool CBoardOpenServer::Listen(const QString& socket, QString* error) {
  struct stat st {};
  // lstat looks at the entry itself, so a symlink is refused even when it leads to a socket.
  if (::lstat(QFile::encodeName(socket).constData(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      if (error) *error = QStringLiteral("%1 exists and is not a socket; it is left alone").arg(socket);
      return false;
    }
    // A socket file outlives a board that was killed, so only a connection within 500 ms shows
    // that a board is running.
    QLocalSocket probe;
    probe.connectToServer(socket);
    if (probe.waitForConnected(500)) {
      if (error) *error = QStringLiteral("another board listens on %1").arg(socket);
      return false;
    }
    QLocalServer::removeServer(socket);  // left behind by a board that ended
  }
  if (!m_server->listen(socket)) {
    if (error) *error = QStringLiteral("cannot listen on %1: %2").arg(socket, m_server->errorString());
    return false;
  }
  return true;
}

QString CBoardOpenServer::Socket() const { return m_server->fullServerName(); }

void CBoardOpenServer::Take(QLocalSocket* client) {
  // Bytes after the first line are read and dropped, so one connection gets one answer.
  if (client->property("answered").toBool()) {
    client->readAll();
    return;
  }
  QByteArray got = client->property("got").toByteArray() + client->readAll();
  const int end = got.indexOf('\n');
  if (end < 0) {
    if (got.size() < kMaxOpenRequestBytes) {
      client->setProperty("got", got);
      return;
    }
    client->setProperty("answered", true);
    emit Refused(QString::fromUtf8(got.left(80)), QStringLiteral("the request is too long"));
    Answer(client, "refused: the request is too long");
    return;
  }
  client->setProperty("answered", true);
  const QString path = QString::fromUtf8(got.left(end));
  const QString why = CheckDataFileToOpen(path);
  if (!why.isEmpty()) {
    emit Refused(path, why);
    Answer(client, "refused: " + why.toUtf8());
    return;
  }
  // Directly connected slots run before "ok" is written; "ok" means the path passed the check, not
  // that the file played.
  emit OpenRequested(path);
  Answer(client, "ok");
}
