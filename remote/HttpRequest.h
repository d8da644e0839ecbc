// One HTTP/1.1 request read from a connection, a piece at a time, with caps:
// the head (request line and headers) at most kMaxHeadBytes, the body at
// most kMaxBodyBytes. A body announced larger is refused as soon as the head
// is read, before any of it is taken; a body sent in chunks is refused too
// (the remote control's bodies are a few bytes of JSON).
#pragma once

#include <QByteArray>

struct HttpRequest {
  QByteArray method;  // "GET", "POST", ...
  QByteArray path;    // without the query
  QByteArray authorization;  // the Authorization header's value, as given
  QByteArray host;           // the Host header's value, as given (empty: none)
  QByteArray origin;         // the Origin header's value, as given (empty: none)
  QByteArray contentType;    // the Content-Type header's value, as given
  QByteArray body;
};

// The token of an Authorization value "Bearer TOKEN", the scheme in any case
// (as HTTP has it); empty for any other scheme or none.
QByteArray BearerToken(const QByteArray& authorization);

// The line of a POST /api/line body {"line": i}: 0 with *line set; 400 when
// the body is no JSON object whose "line" is a whole number; 404 when it is
// a whole number no line can have (below 1, or beyond what an int holds).
// The range is looked at before the number is converted.
int ReadLineRequest(const QByteArray& body, int* line);

class CHttpRequestReader {
 public:
  static constexpr int kMaxHeadBytes = 8 * 1024;
  static constexpr int kMaxBodyBytes = 1024;

  enum class State { NeedMore, Ready, Refused };

  // Takes the next bytes of the connection. Once Ready or Refused, further
  // bytes are ignored (the connection answers and closes).
  State Feed(const QByteArray& bytes);
  State Current() const { return m_state; }
  // Whether the request line and headers have all come.
  bool HeadDone() const { return m_headDone; }
  const HttpRequest& Request() const { return m_request; }
  // The status of the refusal: 400 malformed, 413 body too large, 431 head
  // too large, 411 a body in chunks (no length given), 501 another transfer
  // coding.
  int RefusalStatus() const { return m_refusal; }

 private:
  State Refuse(int status);
  State ParseHead(const QByteArray& head);

  State m_state = State::NeedMore;
  QByteArray m_buffer;
  bool m_headDone = false;
  qsizetype m_bodyLength = 0;
  int m_refusal = 0;
  HttpRequest m_request;
};
