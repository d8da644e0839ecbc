/*
 * Estimates a master's position from packets that arrive with varying delay, and shifts the
 * player's rows toward it. Heard adds a packet and calls Fit, which turns the kept ones into a
 * line: a reference point and a rate. PlaceAt, TimeOf and Follow read that line. One mutex guards
 * the state; Fit and the functions ending in Locked expect it to be held already, since a
 * std::mutex must not be locked twice by one thread.
 */
#include "sync/SlewClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

void CSlewClock::SetOffsetNs(qint64 ns) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_offsetNs = ns;
}

// The offset is kept. Follow leaves rows as planned until the next Heard.
void CSlewClock::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_heard.clear();
  m_rate = 1.0;
  m_provisional = false;
  m_lastDifferenceNs = 0;
  m_slewing = false;
}

void CSlewClock::Heard(qint64 elapsedNs, qint64 atNs, bool provisional) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A provisional point lasts only until the next one, which replaces it whatever its kind.
  if (std::exchange(m_provisional, provisional)) m_heard.clear();
  if (!m_heard.empty() && std::llabs(MasterAtLocked(atNs) - elapsedNs) >= kSeekNs) {
    m_heard.clear();  // the master moved (or started again): a new line from here
    m_rate = 1.0;
  }
  m_heard.push_back({atNs, elapsedNs});
  while (m_heard.size() > 2 && atNs - m_heard.front().atNs > kRateWindowNs) m_heard.pop_front();
  Fit();
}

void CSlewClock::Fit() {
  const Heard_& last = m_heard.back();
  // The rate: least squares of elapsed against arrival over the window, once it spans a second.
  if (last.atNs - m_heard.front().atNs >= 1000 * kMs) {
    double st = 0, se = 0, stt = 0, ste = 0;
    const double n = double(m_heard.size());
    for (const Heard_& h : m_heard) {
      // Taken relative to the newest packet, so the sums stay small enough to keep their precision
      // as doubles.
      const double t = double(h.atNs - last.atNs), e = double(h.elapsedNs - last.elapsedNs);
      st += t, se += e, stt += t * t, ste += t * e;
    }
    const double denominator = n * stt - st * st;
    if (denominator > 0) m_rate = std::clamp((n * ste - st * se) / denominator, 1 - kMaxRateError, 1 + kMaxRateError);
  }
  // The place: the least delayed of the latest packets, on that rate.
  m_refAtNs = last.atNs;
  m_refElapsedNs = last.elapsedNs;
  const size_t from = m_heard.size() > kPlaceWindow ? m_heard.size() - kPlaceWindow : 0;
  // Delay makes a packet's elapsed time look too small, so the largest projection wins: 1000 ms
  // heard at 5000 and 1040 ms heard at 5050 project to 1050 and 1040 at rate 1, and 1050 is taken.
  for (size_t i = from; i < m_heard.size(); ++i) {
    const qint64 projected = m_heard[i].elapsedNs + qint64(std::llround(double(last.atNs - m_heard[i].atNs) * m_rate));
    m_refElapsedNs = std::max(m_refElapsedNs, projected);
  }
}

bool CSlewClock::Known() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return !m_heard.empty();
}

qint64 CSlewClock::LastHeardNs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_heard.empty() ? -1 : m_heard.back().atNs;
}

double CSlewClock::Rate() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_rate;
}

qint64 CSlewClock::MasterAtLocked(qint64 atNs) const {
  return m_refElapsedNs + qint64(std::llround(double(atNs - m_refAtNs) * m_rate));
}

qint64 CSlewClock::PlaceAtLocked(qint64 atNs) const { return MasterAtLocked(atNs - m_offsetNs); }

// Undoes PlaceAtLocked: the offset subtracted there is added back here.
qint64 CSlewClock::TimeOfLocked(qint64 placeNs) const {
  return m_refAtNs + qint64(std::llround(double(placeNs - m_refElapsedNs) / m_rate)) + m_offsetNs;
}

qint64 CSlewClock::PlaceAt(qint64 atNs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return PlaceAtLocked(atNs);
}

qint64 CSlewClock::TimeOf(qint64 placeNs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return TimeOfLocked(placeNs);
}

// Gives a row its time, and a flag set when the gap reaches kSeekNs and is too wide to slew. A
// first row ahead of the master leaves the flag unset and waits, however wide the gap.
CPlayClock::Turn CSlewClock::Follow(const Row& row) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_heard.empty()) return {row.dueNs, false};
  const qint64 behind = PlaceAtLocked(row.dueNs) - row.placeNs;  // the master ahead of this row by that much
  m_lastDifferenceNs = behind;
  if (row.first) {
    // Ahead of the master: the first row waits for it; behind it a little: as planned, then slewed.
    if (behind <= 0) return {TimeOfLocked(row.placeNs), false};
    if (behind < kSeekNs) return {row.dueNs, false};
    return {row.dueNs, true};
  }
  if (std::llabs(behind) >= kSeekNs) return {row.dueNs, true};
  const qint64 limit = qint64(double(row.spacingNs) * kMaxSlew);
  // The shift is capped by the row's spacing: 30 ms behind with a limit of 5 ms moves this row 5
  // ms earlier.
  const qint64 move = std::clamp(qint64(std::llround(double(behind) / m_rate)), -limit, limit);
  m_slewing = std::llabs(behind) > kInStepNs;
  return {row.dueNs - move, false};
}

qint64 CSlewClock::LastDifferenceNs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastDifferenceNs;
}

bool CSlewClock::Slewing() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_slewing;
}
