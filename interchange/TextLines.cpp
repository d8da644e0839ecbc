/*
 * Cuts a file into numbered lines, decodes a line, splits it into cells and checks the numbers in
 * them, in that order. Lines are cut before quotes are looked at, so quotes pair up within one
 * line. The line number travels with the bytes so that any later refusal can name its place.
 */
#include "interchange/TextLines.h"

#include "interchange/Interchange.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"

#include <QStringDecoder>

#include <cmath>

QList<TextLine> SplitLines(const QByteArray& bytes) {
  QList<TextLine> out;
  qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  qint64 number = 0;
  while (at < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) end = bytes.size();
    QByteArray line = bytes.mid(at, end - at);
    if (line.endsWith('\r')) line.chop(1);
    // Counted before blank lines are skipped, so numbers match the file.
    ++number;
    at = end + 1;
    if (line.trimmed().isEmpty()) continue;
    out.push_back({number, line});
  }
  return out;
}

QStringList SplitCells(const QString& line) {
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote: "a""b" gives a"b. This must be tested
      // before the closing quote.
      if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
        cell += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      cells << cell;
      cell.clear();
    } else {
      cell += c;
    }
  }
  // The last cell has no comma after it: "a," gives two cells, and an empty line gives one.
  cells << cell;
  return cells;
}

qint64 IntCell(const QString& cell, qint64 lo, qint64 hi, qint64 line) {
  bool ok = false;
  const qint64 v = cell.trimmed().toLongLong(&ok);
  if (!ok) RefuseAtLine(line, Str::T(Str::kIxBadNumber).arg(cell.left(40)));
  if (v < lo || v > hi) RefuseAtLine(line, Str::T(Str::kIxOutOfRange).arg(v).arg(lo).arg(hi));
  return v;
}

double NumberCell(const QString& cell, double lo, double hi, qint64 line) {
  bool ok = false;
  const double v = cell.trimmed().toDouble(&ok);
  // NaN would pass both range comparisons below, so it is refused here.
  if (!ok || !std::isfinite(v)) RefuseAtLine(line, Str::T(Str::kIxBadNumber).arg(cell.left(40)));
  if (v < lo || v > hi) RefuseAtLine(line, Str::T(Str::kIxOutOfRange).arg(v).arg(lo).arg(hi));
  return v;
}

QString CsvCell(const QString& text) {
  if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
    return text;
  QString q = text;
  q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

QString DecodeLine(const TextLine& line) {
  // Stateless makes a character cut off at the line's end an error instead of input to be
  // continued.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(line.bytes);
  if (utf8.hasError()) RefuseAtLine(line.number, Str::T(Str::kIxNotUtf8));
  return text;
}
