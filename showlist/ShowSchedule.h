// A show's schedule as arithmetic on local wall-clock time: the starts of
// each entry on a day, the next start after a moment, and a reducer that
// turns the readings of a clock (injected: the run's, a test's) into starts.
//
// Rules:
//   - an entry with "at" starts once on each of its days; one with "from",
//     "every" and "to" starts at from, from + every, … while before to;
//   - the clock's first reading starts nothing (a show begun at 18:10 does
//     not start the 18:00 entry);
//   - a reading later than every reading before starts the latest entry
//     start passed since then, if any: a jump forward starts at most one;
//   - a reading no later than the latest before starts nothing: a clock set
//     back replays no start (an hour back starts no entry twice).
#pragma once

#include "showlist/ShowFile.h"

#include <QDateTime>
#include <optional>
#include <vector>

// Entry `e`'s starts on any of its days, minutes after midnight, in order.
std::vector<int> StartsOfDay(const ScheduleEntry& e);
// Whether `e` starts on `date` at all.
bool EntryOnDay(const ScheduleEntry& e, const QDate& date);

struct ScheduledStart {
  QDateTime at;    // local time
  int entry = -1;  // index in the schedule
};
// The first start strictly after `after`, looked for over the next 8 days.
std::optional<ScheduledStart> NextStart(const std::vector<ScheduleEntry>& entries, const QDateTime& after);
// The latest start in (`from`, `to`]; none when there is none (or to <= from).
std::optional<ScheduledStart> LatestStartIn(const std::vector<ScheduleEntry>& entries, const QDateTime& from,
                                            const QDateTime& to);

class CScheduleClock {
 public:
  explicit CScheduleClock(std::vector<ScheduleEntry> entries = {}) : m_entries(std::move(entries)) {}
  // The clock reads `now`: the start due, if any (see the rules above).
  std::optional<ScheduledStart> Read(const QDateTime& now);
  // A schedule read again: its entries from here on, the readings kept.
  void SetEntries(std::vector<ScheduleEntry> entries) { m_entries = std::move(entries); }
  // The latest reading so far (invalid before the first).
  QDateTime Latest() const { return m_latest; }

 private:
  std::vector<ScheduleEntry> m_entries;
  QDateTime m_latest;
};
