// Whether a cell of "DataTable" holds what its column stands for: an integer
// of the column's type ("总时间" long, signed 32-bit; "时间" and the channels
// smallint, -32768..32767). Anything else (text, a real number, binary data,
// an empty cell, an integer beyond the type) must never be taken for a step
// time or a position. Pure logic, usable by any reader of sequence tables.
#pragma once

#include <QByteArray>
#include <QString>

struct SequenceCell {
  enum Kind { Integer, Real, Text, Blob, Null };
  Kind kind = Null;
  qint64 integer = 0;  // Integer
  double real = 0;     // Real
  QByteArray bytes;    // Text (UTF-8) and Blob
};

// The bounds of a column's type, by column index (SequenceColumns()).
struct ColumnBounds {
  qint64 lower;
  qint64 upper;
};
ColumnBounds SequenceColumnBounds(int column);

// Empty when the cell fits its column; else the operator's message naming the
// file, the line (1-based, as the record list numbers lines), the column and
// what the cell holds.
QString CheckSequenceCell(const QString& file, int line, int column, const SequenceCell& cell);
