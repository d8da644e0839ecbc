// The board's data file as the program writes it: "data_H.bin" (start byte 0,
// one record of duration, items, 255 per pose, end byte 254) and beside it
// "data_D.txt", the same numbers in decimal, each followed by a comma, the
// start byte left out and the text ending in "254".
#pragma once

#include "tools/vboard/BoardProtocol.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct DataFileContent {
  std::vector<BoardEvent> records;  // the well-formed records, in file order
  QStringList errors;               // format errors, in the order found
};

// Reads the bytes of a "data_H.bin".
DataFileContent ParseDataFile(const QByteArray& bin);

// Checks the text of a "data_D.txt" against the bytes of its "data_H.bin";
// returns the differences and the text's own format errors (empty: they agree).
QStringList CompareDataText(const QByteArray& bin, const QByteArray& text);

// The text file that goes with a binary one: "x_H.bin" has "x_D.txt" beside
// it, board k's "x_H_k.bin" "x_D_k.txt", any other name "data_D.txt".
QString TextFileBeside(const QString& binPath);

struct DataFileCheck {
  QString binPath;
  QString textPath;
  bool binRead = false;    // false: the binary file could not be read (see errors)
  bool textFound = false;  // false: no text file beside it (not an error)
  DataFileContent content;
  QStringList textErrors;
  bool Clean() const { return binRead && content.errors.isEmpty() && textErrors.isEmpty(); }
};

// Reads a data file and the text beside it, checking both.
DataFileCheck LoadDataFile(const QString& binPath);
