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
