// The serial line into the board, at its baud rate. A pseudo-terminal hands
// the board a whole message the moment it is written; a real line carries a
// byte in 10 bits / baud (1.04 ms at 9600). Here bytes written wait behind
// those still on the line and each arrives when its last bit would have, so
// the board acts on a message when a real board could. Times are nanoseconds
// on any steady clock.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <deque>
#include <vector>

class CBoardLine {
 public:
  struct Arrived {
    unsigned char byte = 0;
    qint64 atNs = 0;
  };

  // 0 or below: not modelled, every byte arrives as it is written.
  explicit CBoardLine(qint32 baud = 0) : m_baud(baud) {}
  void SetBaud(qint32 baud) { m_baud = baud; }
  qint32 Baud() const { return m_baud; }

  // Bytes written at `nowNs` (times never go back).
  void Write(const QByteArray& bytes, qint64 nowNs);
  // The bytes that have arrived by `nowNs`, in order, each with its moment.
  std::vector<Arrived> Take(qint64 nowNs);
  // Every byte still on the line, as if the line were done with them.
  std::vector<Arrived> TakeAll();
  // When the next byte arrives; -1 when none is on its way.
  qint64 NextArrivalNs() const { return m_onLine.empty() ? -1 : m_onLine.front().atNs; }

 private:
  qint32 m_baud;
  std::deque<Arrived> m_onLine;
  // The line has been busy without a break since m_busyFromNs, carrying
  // m_busyBytes bytes: the n-th of them arrives n line-byte times after it.
  qint64 m_busyFromNs = 0;
  qint64 m_busyBytes = 0;
};
