// Lines and cells of the text files read here (CSV of several kinds).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TextLine {
  qint64 number = 0;  // 1-based
  QByteArray bytes;   // without its line break
};

// The lines of a text file (a UTF-8 byte order mark skipped), blank ones left out.
QList<TextLine> SplitLines(const QByteArray& bytes);
// The cells of a CSV line (double quotes around a cell, "" inside one).
QStringList SplitCells(const QString& line);
// A whole number within lo..hi, or refused at `line`.
qint64 IntCell(const QString& cell, qint64 lo, qint64 hi, qint64 line);
// A number within lo..hi, or refused at `line`.
double NumberCell(const QString& cell, double lo, double hi, qint64 line);
// The line as text, refused when it is not UTF-8.
QString DecodeLine(const TextLine& line);
// A CSV cell: quoted when it holds a comma, a quote or a line break.
QString CsvCell(const QString& text);
