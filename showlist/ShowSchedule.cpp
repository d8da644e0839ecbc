/*
 * Turns schedule entries into concrete start times, and a clock's readings into starts due.
 * StartsOfDay and EntryOnDay expand one entry for one date; NextStart searches those expansions
 * forward, LatestStartIn backward. CScheduleClock::Read passes LatestStartIn the span between two
 * readings, so successive spans meet without overlapping.
 */
#include "showlist/ShowSchedule.h"

namespace {

// Today and seven more days: asked on a Monday at 10:00, an entry for Mondays at 10:00 is found
// only at d = 7.
constexpr int kDaysLooked = 8;

QDateTime At(const QDate& date, int minutes) { return QDateTime(date, QTime(minutes / 60, minutes % 60)); }

}  // namespace

std::vector<int> StartsOfDay(const ScheduleEntry& e) {
  if (e.atMin >= 0) return {e.atMin};
  std::vector<int> starts;
  if (e.everyMin <= 0 || e.fromMin < 0) return starts;
  // The 24 * 60 bound keeps the hour valid for QTime in At: from 1380 every 45 to 1500 gives 1380
  // and 1425, not 1470.
  for (int m = e.fromMin; m < e.toMin && m < 24 * 60; m += e.everyMin) starts.push_back(m);
  return starts;
}

bool EntryOnDay(const ScheduleEntry& e, const QDate& date) {
  return (e.days >> (date.dayOfWeek() - 1)) & 1u;  // dayOfWeek: Monday 1 … Sunday 7
}

std::optional<ScheduledStart> NextStart(const std::vector<ScheduleEntry>& entries, const QDateTime& after) {
  const QDateTime local = after.toLocalTime();
  for (int d = 0; d < kDaysLooked; ++d) {
    const QDate date = local.date().addDays(d);
    std::optional<ScheduledStart> best;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!EntryOnDay(entries[i], date)) continue;
      for (int m : StartsOfDay(entries[i])) {
        const QDateTime at = At(date, m);
        if (at > local && (!best || at < best->at)) best = ScheduledStart{at, int(i)};
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

std::optional<ScheduledStart> LatestStartIn(const std::vector<ScheduleEntry>& entries, const QDateTime& from,
                                            const QDateTime& to) {
  const QDateTime a = from.toLocalTime(), b = to.toLocalTime();
  if (b <= a) return std::nullopt;
  std::optional<ScheduledStart> best;
  // Day by day back from `to`'s, no further than `from`'s (a week at most).
  for (QDate date = b.date(); date >= a.date() && date >= b.date().addDays(-kDaysLooked); date = date.addDays(-1)) {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!EntryOnDay(entries[i], date)) continue;
      for (int m : StartsOfDay(entries[i])) {
        const QDateTime at = At(date, m);
        // A start at exactly 18:00 is due at an 18:00 reading, and not again at the next one,
        // whose span excludes it.
        if (at > a && at <= b && (!best || at > best->at)) best = ScheduledStart{at, int(i)};
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

std::optional<ScheduledStart> CScheduleClock::Read(const QDateTime& now) {
  if (!m_latest.isValid()) {
    m_latest = now;
    return std::nullopt;
  }
  if (now <= m_latest) return std::nullopt;  // set back: nothing again until it passes the latest reading
  const std::optional<ScheduledStart> due = LatestStartIn(m_entries, m_latest, now);
  // Moves on even when nothing was due: the next span begins here.
  m_latest = now;
  return due;
}
