#include "sequence/CellCheck.h"

#include "res/StringsRobust.h"
#include "sequence/SequenceDb.h"

#include <cstdint>

namespace {
constexpr int kShownTextChars = 20;  // a long text is shown by its beginning

QString Describe(const SequenceCell& cell) {
  switch (cell.kind) {
    case SequenceCell::Integer: return QString::number(cell.integer);
    case SequenceCell::Real: return Str::T(Str::kCellReal).arg(QString::number(cell.real, 'g', 15));
    case SequenceCell::Text: {
      QString text = QString::fromUtf8(cell.bytes);
      if (text.size() > kShownTextChars) text = text.left(kShownTextChars) + QStringLiteral("…");
      return Str::T(Str::kCellText).arg(text);
    }
    case SequenceCell::Blob: return Str::T(Str::kCellBlob).arg(cell.bytes.size());
    case SequenceCell::Null: break;
  }
  return Str::T(Str::kCellNull);
}
}  // namespace

ColumnBounds SequenceColumnBounds(int column) {
  if (column == kColTotalTime) return {INT32_MIN, INT32_MAX};
  return {-32768, 32767};
}

QString CheckSequenceCell(const QString& file, int line, int column, const SequenceCell& cell) {
  const ColumnBounds b = SequenceColumnBounds(column);
  if (cell.kind == SequenceCell::Integer && cell.integer >= b.lower && cell.integer <= b.upper) return {};
  // One pass, so a '%' in the file name or in a text cell is shown as it is.
  return Str::T(Str::kBadSequenceCell)
      .arg(file, QString::number(line), SequenceColumns()[size_t(column)], Describe(cell),
           QString::number(b.lower), QString::number(b.upper));
}
