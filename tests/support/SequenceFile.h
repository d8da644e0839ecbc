// What another program sees in a sequence file: the rows of "DataTable" in
// rowid order, read through a connection of its own.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Every row exactly: its rowid and every column as "type:value", in rowid order.
QStringList StoredRows(const QString& path);
// "时间" and the 16 channels of every row, in rowid order.
QList<QList<int>> PoseRows(const QString& path);
// One column of every row as integers, in rowid order.
QList<int> ColumnValues(const QString& path, const QString& column);
// Runs SQL on the file (made when missing) through a connection of its own
// (fails the test when it cannot open the file or the SQL fails).
void ExecOnFile(const QString& path, const QString& sql);
// A new sequence file of `rows` rows that tell themselves apart: row i has
// step time 200 + 10 i, "总时间" 1000 + i, channel 1 at 10 + i and channel k
// at 100 + k. The file is closed afterwards.
void MakeNumberedSequence(const QString& path, int rows);
// A new sequence file of a row for each of `stepTimes`: row i has "总时间"
// totalTime(i) and channel k (0..15) at position(i, k). The file is closed
// afterwards.
void MakeSequenceOf(const QString& path, const QList<int>& stepTimes, const std::function<int(int)>& totalTime,
                    const std::function<int(int, int)>& position);
// A new sequence file of a row for each of `stepTimes`: row i has "总时间"
// 1000 (i + 1), channel 1 at 120 + i and channel k at 100 + k. The file is
// closed afterwards.
void MakeStepSequence(const QString& path, const QList<int>& stepTimes);
