/*
 * Gives each byte its arrival time when it is written; Take then removes bytes from the front of
 * the queue until it meets one that is still to come.
 */
#include "tools/vboard/BoardLine.h"

#include "link/LineTime.h"

void CBoardLine::Write(const QByteArray& bytes, qint64 nowNs) {
  if (m_baud <= 0) {
    for (char c : bytes) m_onLine.push_back(Arrived{static_cast<unsigned char>(c), nowNs});
    return;
  }
  // An idle line starts a new busy stretch; otherwise the bytes queue behind.
  if (nowNs >= m_busyFromNs + LineTimeNs(m_busyBytes, m_baud)) {
    m_busyFromNs = nowNs;
    m_busyBytes = 0;
  }
  // Counted from the start of the busy stretch, not from the byte before, so rounding does not
  // pile up: at 9600 baud the third byte arrives about 3.1 ms after the start.
  for (char c : bytes)
    m_onLine.push_back(Arrived{static_cast<unsigned char>(c), m_busyFromNs + LineTimeNs(++m_busyBytes, m_baud)});
}

std::vector<CBoardLine::Arrived> CBoardLine::Take(qint64 nowNs) {
  std::vector<Arrived> out;
  while (!m_onLine.empty() && m_onLine.front().atNs <= nowNs) {
    out.push_back(m_onLine.front());
    m_onLine.pop_front();
  }
  return out;
}

std::vector<CBoardLine::Arrived> CBoardLine::TakeAll() {
  std::vector<Arrived> out(m_onLine.begin(), m_onLine.end());
  m_onLine.clear();
  return out;
}
