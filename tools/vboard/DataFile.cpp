/*
 * Checks a data file and the text file of numbers beside it. LoadDataFile reads both:
 * ParseDataFile turns the binary into records, and CompareDataText holds the text against the same
 * bytes. Problems are gathered as messages instead of ending the work, so a file with errors still
 * yields the records that could be decoded.
 */
#include "tools/vboard/DataFile.h"

#include "link/RateCode.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDir>

namespace {
QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

// Most differences a comparison lists before it sums up the rest.
constexpr int kMaxListed = 10;

// The numbers of the text, or its format errors.
bool ParseNumbers(const QByteArray& text, std::vector<long long>& numbers, QStringList& errors) {
  // Only digits and commas pass, so a space, a sign or even a closing line break ends the check
  // here, and the conversion below sees plain digits.
  for (int i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != ',' && (c < '0' || c > '9')) {
      errors << QStringLiteral("data_D.txt: character 0x%1 at offset %2 is neither a digit nor a comma")
                    .arg(uchar(c), 2, 16, QLatin1Char('0'))
                    .arg(i);
      return false;
    }
  }
  if (text.isEmpty()) {
    errors << QStringLiteral("data_D.txt is empty");
    return false;
  }
  if (text.endsWith(',')) errors << QStringLiteral("data_D.txt ends with a comma, not with 254");
  const QList<QByteArray> parts = text.split(',');
  for (int i = 0; i < parts.size(); ++i) {
    const QByteArray& p = parts[i];
    if (p.isEmpty()) {
      // A closing comma leaves an empty last part, already reported above, so only earlier gaps
      // are named: "5,,254," reports number 2 and no other.
      if (i != parts.size() - 1)
        errors << QStringLiteral("data_D.txt: number %1 is empty").arg(i + 1);
      continue;
    }
    // Nine digits at most keep the value well inside a long long, so the conversion cannot
    // overflow.
    if (p.size() > 9) {
      errors << QStringLiteral("data_D.txt: number %1 (%2) is too long").arg(i + 1).arg(QString::fromLatin1(p));
      return false;
    }
    numbers.push_back(p.toLongLong());
  }
  if (!text.endsWith(',') && (numbers.empty() || numbers.back() != kEndOfDataFile))
    errors << QStringLiteral("data_D.txt does not end with 254");
  // True although errors may be listed: the numbers can still be compared.
  return true;
}
}  // namespace

DataFileContent ParseDataFile(const QByteArray& bin) {
  DataFileContent result;
  if (bin.isEmpty()) {
    result.errors << QStringLiteral("data_H.bin is empty: no start byte 0, no end byte 254");
    return result;
  }
  int offset = 0;
  // Without the start byte, decoding begins at offset 0, so the first byte is not lost.
  if (uchar(bin[0]) == kStartOfDataFile)
    offset = 1;
  else
    result.errors << QStringLiteral("data_H.bin does not begin with the start byte 0 (it begins with %1)")
                         .arg(uchar(bin[0]));

  // The decoder starts in data file mode because the start byte has been dealt with above.
  CBoardDecoder decoder(CBoardDecoder::Mode::DataFile);
  std::vector<BoardEvent> events;
  bool ended = false;
  int at = offset;  // offset of the next event's first byte
  auto take = [&](std::vector<BoardEvent>& evs) {
    for (BoardEvent& e : evs) {
      // The size is taken before the event may be moved into the records, which would empty its
      // bytes. Each event, whatever its kind, moves `at` on: 5 bytes at offset 1 put the next
      // event at 6.
      const int size = int(e.bytes.size());
      if (e.kind == BoardEventKind::FileRecord) {
        result.records.push_back(std::move(e));
      } else if (e.kind == BoardEventKind::FileEnd) {
        ended = true;
      } else if (e.kind == BoardEventKind::Error) {
        result.errors << QStringLiteral("data_H.bin offset %1: %2 [%3]").arg(at).arg(e.error, Hex(e.bytes));
      }
      at += size;
    }
    evs.clear();
  };
  int i = offset;
  // One byte is fed at a time so that the loop stops right at the end byte, with `i` just behind
  // it. In a file of 12 bytes with 254 at offset 9, `i` ends at 10 and 2 bytes are reported as
  // left over.
  for (; i < bin.size() && !ended; ++i) {
    decoder.Feed(uchar(bin[i]), events);
    take(events);
  }
  if (ended) {
    if (i < bin.size())
      result.errors << QStringLiteral("data_H.bin has %1 bytes after the end byte 254").arg(bin.size() - i);
  } else {
    // Finish turns a record cut short into an error event, so its bytes are reported before the
    // missing end byte.
    decoder.Finish(events);
    take(events);
    result.errors << QStringLiteral("data_H.bin has no end byte 254");
  }
  return result;
}

QStringList CompareDataText(const QByteArray& bin, const QByteArray& text) {
  QStringList errors;
  std::vector<long long> numbers;
  if (!ParseNumbers(text, numbers, errors)) return errors;

  // The text leaves out the start byte.
  const QByteArray bytes = (!bin.isEmpty() && uchar(bin[0]) == kStartOfDataFile) ? bin.mid(1) : bin;
  // Only places present on both sides are compared; a difference in length gets its own message at
  // the end.
  const int common = int(qMin<size_t>(numbers.size(), size_t(bytes.size())));
  int listed = 0, unlisted = 0;
  for (int i = 0; i < common; ++i) {
    const long long n = numbers[size_t(i)];
    const int b = uchar(bytes[i]);
    if (n == b) continue;
    // With 13 differences, 10 are listed and the last line says 3 more.
    if (listed == kMaxListed) {
      ++unlisted;
      continue;
    }
    ++listed;
    // A number too big for a byte is told apart from a plain mismatch: 300 in the text against 44
    // in the binary, as 300 & 0xFF is 44.
    if (n > 255 && (n & 0xFF) == b)
      errors << QStringLiteral("number %1: %2 does not fit in a byte; data_H.bin holds its low 8 bits, %3")
                    .arg(i + 1)
                    .arg(n)
                    .arg(b);
    else
      errors << QStringLiteral("number %1: data_D.txt has %2, data_H.bin has %3").arg(i + 1).arg(n).arg(b);
  }
  if (unlisted) errors << QStringLiteral("and %1 more differences").arg(unlisted);
  if (numbers.size() != size_t(bytes.size()))
    errors << QStringLiteral("data_D.txt has %1 numbers, data_H.bin %2 bytes after its start byte")
                  .arg(numbers.size())
                  .arg(bytes.size());
  return errors;
}

// "arm_H_3.bin" gives "arm_D_3.txt", "arm_H.bin" gives "arm_D.txt", and a name of neither form
// gives "data_D.txt", each in the binary's own directory.
QString TextFileBeside(const QString& binPath) {
  const QFileInfo info(binPath);
  QString name = info.fileName();
  static const QRegularExpression board(QStringLiteral("^(.*)_H(_[2-8])\\.bin$"));  // board k's "data_H_k.bin"
  const QRegularExpressionMatch m = board.match(name);
  if (m.hasMatch())
    name = m.captured(1) + QStringLiteral("_D") + m.captured(2) + QStringLiteral(".txt");
  else if (name.endsWith(QLatin1String("_H.bin")))
    name = name.left(name.size() - 6) + QStringLiteral("_D.txt");
  else
    name = QStringLiteral("data_D.txt");
  return info.dir().filePath(name);
}

DataFileCheck LoadDataFile(const QString& binPath) {
  DataFileCheck check;
  check.binPath = binPath;
  check.textPath = TextFileBeside(binPath);
  QFile bin(binPath);
  // An unreadable binary ends the check with binRead still unset, and the text is not looked at.
  if (!bin.open(QIODevice::ReadOnly)) {
    check.content.errors << QStringLiteral("cannot read %1: %2").arg(binPath, bin.errorString());
    return check;
  }
  const QByteArray bytes = bin.readAll();
  check.binRead = true;
  check.content = ParseDataFile(bytes);
  QFile text(check.textPath);
  // A missing text file is no error; textFound just stays unset.
  if (text.exists()) {
    check.textFound = true;
    if (text.open(QIODevice::ReadOnly))
      check.textErrors = CompareDataText(bytes, text.readAll());
    else
      check.textErrors << QStringLiteral("cannot read %1: %2").arg(check.textPath, text.errorString());
  }
  return check;
}
