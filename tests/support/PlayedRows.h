// What a status said the board was playing, against the board itself: each
// look (when, the 1-based line it named) against the row whose end byte had
// reached the board last then, rows played in turn from line 1 of `rows`.
// Looks before the first end byte or within `marginNs` of one are left out
// (the pseudo-terminal's delivery and the look's own round trip).
#pragma once

#include <QList>
#include <QString>
#include <utility>

struct PlayedRowsCheck {
  int compared = 0;  // looks held against the board
  QString wrong;     // the first look that named another line; empty: none
};

PlayedRowsCheck CheckPlayedRows(const QList<std::pair<qint64, int>>& looks, const QList<qint64>& endsNs, int rows,
                                qint64 marginNs = 25000000);
