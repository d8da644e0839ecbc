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
  QByteArray body;
};

class CHttpRequestReader {
 public:
  static constexpr int kMaxHeadBytes = 8 * 1024;
  static constexpr int kMaxBodyBytes = 1024;

  enum class State { NeedMore, Ready, Refused };

  // Takes the next bytes of the connection. Once Ready or Refused, further
  // bytes are ignored (the connection answers and closes).
  State Feed(const QByteArray& bytes);
  State Current() const { return m_state; }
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
