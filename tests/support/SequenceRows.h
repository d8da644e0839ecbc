// Rows of a sequence as text lines ("时间,总时间,通道1,...,通道16"), for
// comparing what a file holds with what it should hold, with readable diffs.
#pragma once

#include <QStringList>
#include <vector>

struct MotionRecord;

QStringList RowTexts(const std::vector<MotionRecord>& rows);
// Every row of "DataTable" of an SQLite sequence file in rowid order, all 18
// columns by name; {"<no table>"} when there is none to read.
QStringList SequenceFileRows(const QString& path);
// The text the file's table was created with (empty when there is none).
QString SequenceFileSchema(const QString& path);
// The entries of "ExtraChannels" (channels 17..) as "row:channel=position",
// 行 the row's rowid, ordered by row and channel, leaving out those at
// `leaveOut` (e.g. 125, the centre most channels stand at); empty when there
// is no such table.
QStringList ExtraChannelEntries(const QString& path, int leaveOut = -1);
// The entries of "RowEase" as "row:ease", 行 the row's rowid, ordered by row;
// empty when there is no such table.
QStringList RowEaseEntries(const QString& path);
