/*
 * Builds one request from bytes that may be split anywhere, and reads two values out of it. Feed
 * collects until the blank line, ParseHead then fills m_request and the body length, and Feed
 * waits for that many body bytes. The state leaves NeedMore once, for Ready or Refused, and stays
 * there. BearerToken and ReadLineRequest work on fields of the finished request and hold no state.
 */
#include "remote/HttpRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <cmath>
#include <limits>

QByteArray BearerToken(const QByteArray& authorization) {
  const QByteArray value = authorization.trimmed();
  qsizetype space = 0;
  while (space < value.size() && value[space] != ' ' && value[space] != '\t') ++space;
  // A value with no blank in it, "Bearer" alone say, passes here and gives an empty token from
  // mid.
  if (value.left(space).toLower() != "bearer") return {};
  return value.mid(space).trimmed();
}

int ReadLineRequest(const QByteArray& body, int* line) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return 400;
  const QJsonValue value = doc.object().value(QStringLiteral("line"));
  // "3" in quotes or no line at all is 400, as is 2.5 below; 0 and 3000000000 are whole and give
  // 404. Only a return of 0 has written *line.
  if (!value.isDouble()) return 400;
  const double v = value.toDouble();
  if (!std::isfinite(v) || v != std::floor(v)) return 400;
  if (v < 1 || v > double(std::numeric_limits<int>::max())) return 404;
  *line = int(v);
  return 0;
}

CHttpRequestReader::State CHttpRequestReader::Refuse(int status) {
  m_refusal = status;
  m_buffer.clear();
  return m_state = State::Refused;
}

CHttpRequestReader::State CHttpRequestReader::Feed(const QByteArray& bytes) {
  if (m_state != State::NeedMore) return m_state;
  m_buffer += bytes;
  if (!m_headDone) {
    // Searched from the start each time, since the blank line may come split over two pieces.
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) return m_buffer.size() > kMaxHeadBytes ? Refuse(431) : State::NeedMore;
    if (end > kMaxHeadBytes) return Refuse(431);
    const QByteArray head = m_buffer.left(end);
    m_buffer.remove(0, end + 4);
    m_headDone = true;
    // NeedMore from ParseHead means the head is accepted, not that bytes are missing.
    if (ParseHead(head) != State::NeedMore) return m_state;
  }
  // Without a Content-Length m_bodyLength is 0, so the request is ready at once; bytes past the
  // body are dropped.
  if (m_buffer.size() < m_bodyLength) return State::NeedMore;
  m_request.body = m_buffer.left(m_bodyLength);
  m_buffer.clear();
  return m_state = State::Ready;
}

CHttpRequestReader::State CHttpRequestReader::ParseHead(const QByteArray& head) {
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> start = lines.first().trimmed().split(' ');
  if (start.size() != 3 || !start[2].startsWith("HTTP/1.") || start[0].isEmpty() || !start[1].startsWith('/'))
    return Refuse(400);
  m_request.method = start[0];
  const qsizetype query = start[1].indexOf('?');
  m_request.path = query < 0 ? start[1] : start[1].left(query);
  bool lengthSeen = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) return Refuse(400);
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length") {
      bool ok = false;
      const qlonglong n = value.toLongLong(&ok);
      // A repeated length must agree: 5 and 5 pass, 5 and 6 give 400.
      if (!ok || n < 0 || (lengthSeen && n != m_bodyLength)) return Refuse(400);
      if (n > kMaxBodyBytes) return Refuse(413);
      m_bodyLength = qsizetype(n);
      lengthSeen = true;
    } else if (name == "transfer-encoding") {
      return Refuse(value.toLower() == "chunked" ? 411 : 501);
    } else if (name == "authorization") {
      m_request.authorization = value;
    } else if (name == "host") {
      if (!m_request.host.isEmpty()) return Refuse(400);  // two hosts: which one?
      m_request.host = value;
    } else if (name == "origin") {
      m_request.origin = value;
    } else if (name == "content-type") {
      m_request.contentType = value;
    }
  }
  return State::NeedMore;
}
