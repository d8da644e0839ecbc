/*
 * Keeps one move per channel (start place, start time, rate class) beside its last target and
 * computes the place only when asked, so every caller's nowMs must come from the same clock. Sent
 * and TimedMove read where a channel stands under its old move before replacing it, so an
 * interrupted ramp goes on from there. The free functions at the end do the same arithmetic over a
 * list of rows and keep no state.
 */
#include "preview/BoardFollower.h"

#include <cmath>

void CBoardFollower::Reset(const Pose& pose, double nowMs) {
  m_target = pose;
  // lastSent equals the target here, so a report of this same pose cannot turn the standing
  // channel into a late timed move.
  for (size_t k = 0; k < m_moves.size(); ++k) m_moves[k] = Move{double(pose[k]), nowMs, 0, true, pose[k]};
}

double CBoardFollower::PositionOf(size_t k, double nowMs) const {
  const Move& m = m_moves[k];
  if (m.direct || m.rateClass == BoardPath::kNoRateClass) return m_target[k];
  return BoardPath::PositionAt(m.from, m_target[k], m.rateClass, std::max(0.0, nowMs - m.startMs));
}

void CBoardFollower::Sent(const Pose& sent, double nowMs) {
  for (size_t k = 0; k < m_moves.size(); ++k) {
    // A target already known is skipped; otherwise reading the table after a TimedMove would turn
    // its ramp into a jump.
    if (sent[k] == m_target[k]) continue;
    const double here = PositionOf(k, nowMs);
    m_moves[k] = Move{here, nowMs, BoardPath::kNoRateClass, true, m_target[k]};
    m_target[k] = sent[k];
  }
}

void CBoardFollower::TimedMove(const Pose& pose, int stepTimeMs, double nowMs) {
  for (size_t k = 0; k < m_moves.size(); ++k) {
    Move& m = m_moves[k];
    if (pose[k] == m_target[k]) {
      // Its target was seen first in the table: the move it was.
      if (m.direct && nowMs - m.startMs <= kLateMs && m.lastSent != m_target[k]) {
        // from and startMs stay as Sent left them, so the ramp is already as far along as the time
        // since the target was seen.
        m.rateClass = BoardPath::MoveClass(m.lastSent, m_target[k], stepTimeMs);
        m.direct = false;
      }
      continue;
    }
    const double here = PositionOf(k, nowMs);
    m = Move{here, nowMs, BoardPath::MoveClass(m_target[k], pose[k], stepTimeMs), false, m_target[k]};
    m_target[k] = pose[k];
  }
}

Positions CBoardFollower::At(double nowMs) const {
  Positions p{};
  for (size_t k = 0; k < p.size(); ++k) p[k] = PositionOf(k, nowMs);
  return p;
}

bool CBoardFollower::Moving(double nowMs) const {
  for (size_t k = 0; k < m_moves.size(); ++k)
    if (std::fabs(PositionOf(k, nowMs) - m_target[k]) > 1e-9) return true;
  return false;
}

// An eased row counts by its sub-moves alone, its own step time unused. A line past the end gives
// the length of all rows.
qint64 LineStartMs(const std::vector<PlayRow>& rows, int line) {
  qint64 at = 0;
  for (int i = 0; i < line && i < int(rows.size()); ++i) {
    const PlayRow& r = rows[size_t(i)];
    if (r.subMoves.empty()) at += BoardPath::RowSpanMs(r.stepTimeMs);
    else
      for (const PlayRow& s : r.subMoves) at += BoardPath::RowSpanMs(s.stepTimeMs);
  }
  return at;
}

std::optional<Positions> PositionsAtMs(const std::vector<PlayRow>& rows, qint64 ms) {
  if (rows.empty()) return std::nullopt;
  Positions stand = ToPositions(rows.front().subMoves.empty() ? rows.front().pose : rows.front().subMoves.front().pose);
  Pose lastSent = rows.front().pose;
  bool first = true;
  qint64 at = 0;
  for (const PlayRow& r : rows) {
    const std::vector<PlayRow> one{PlayRow{r.stepTimeMs, r.pose, {}}};
    for (const PlayRow& m : r.subMoves.empty() ? one : r.subMoves) {
      if (first) {  // the board stands at the first row's pose before it
        lastSent = m.pose;
        stand = ToPositions(m.pose);
        first = false;
      }
      const qint64 span = BoardPath::RowSpanMs(m.stepTimeMs);
      // With two moves spanning 1000 ms each and ms = 1500, the first runs its full 1000 and the
      // second gets t = 500. A time exactly at a move's end belongs to the next one.
      const bool inside = ms < at + span;
      const double t = double(std::max<qint64>(0, (inside ? ms : at + span) - at));
      for (size_t k = 0; k < stand.size(); ++k) {
        // The class is measured from the previous target, while the ramp starts at stand, which
        // falls short of that target if the span was too short to arrive.
        const int cls = BoardPath::MoveClass(lastSent[k], m.pose[k], m.stepTimeMs);
        stand[k] = cls == BoardPath::kNoRateClass ? m.pose[k] : BoardPath::PositionAt(stand[k], m.pose[k], cls, t);
      }
      if (inside) return stand;
      lastSent = m.pose;
      at += span;
    }
  }
  return stand;
}
