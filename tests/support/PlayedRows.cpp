/*
 * Finds, by binary search in the end times, which must ascend, the row each look fell in, and
 * words only the first mismatch.
 */
#include "support/PlayedRows.h"

#include <algorithm>

PlayedRowsCheck CheckPlayedRows(const QList<std::pair<qint64, int>>& looks, const QList<qint64>& endsNs, int rows,
                                qint64 marginNs) {
  PlayedRowsCheck check;
  for (const auto& [at, line] : looks) {
    const auto after = std::upper_bound(endsNs.begin(), endsNs.end(), at);
    if (after == endsNs.begin() || at - *(after - 1) < marginNs) continue;
    if (after != endsNs.end() && *after - at < marginNs) continue;
    const int moving = int(after - endsNs.begin() - 1) % rows + 1;
    ++check.compared;
    if (line != moving && check.wrong.isEmpty())
      check.wrong = QStringLiteral("%1 ms after row %2's end byte the status said line %3")
                        .arg((at - *(after - 1)) / 1000000)
                        .arg(moving)
                        .arg(line);
  }
  return check;
}
