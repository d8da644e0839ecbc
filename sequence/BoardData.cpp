/*
 * Encodes rows of poses as bytes and as the same numbers in decimal text, then saves both forms
 * for one or more boards. Each AddRow appends one row to the two buffers, and Finish closes them,
 * so it is called once, after the last row and before the files are written.
 */
#include "sequence/BoardData.h"

#include <QDir>
#include <algorithm>
#include <QSaveFile>
#include <memory>

namespace {
// n in decimal and a comma, without a string made for each number (the
// numbers of a record are 0..255).
void AppendNumber(QByteArray& text, int n) {
  if (n < 0 || n > 999) {
    text.append(QByteArray::number(n));
    text.append(',');
    return;
  }
  // Room for three digits and the comma. The tests look at the whole of n, so 207 keeps its inner
  // 0.
  char digits[4];
  int k = 0;
  if (n >= 100) digits[k++] = char('0' + n / 100);
  if (n >= 10) digits[k++] = char('0' + n / 10 % 10);
  digits[k++] = char('0' + n % 10);
  digits[k++] = ',';
  text.append(digits, k);
}
}  // namespace

CBoardDataEncoder::CBoardDataEncoder() {
  m_previous.fill(125);
  m_bin.append(char(kStartOfDataFile));
}

void CBoardDataEncoder::AddRow(int stepTimeMs, const Pose& pose) {
  const int duration = WireDuration(stepTimeMs);  // the same number in both files
  m_items.clear();
  // LimitTimedMove needs the positions before this row to find the direction of an item without a
  // code.
  const Pose before = m_previous;
  for (int i = 0; i < 16; ++i) AppendItem(m_items, i, pose[size_t(i)], m_previous[size_t(i)], stepTimeMs);
  if (std::any_of(m_limits.begin(), m_limits.end(), [](const std::optional<int>& l) { return l.has_value(); })) {
    // The items are wrapped as a whole message because LimitTimedMove changes nothing else. Its
    // type, duration and end byte, three in all, are then cut off; the length comes from the
    // result, since a limit can add a code to an item.
    const QByteArray limited = SpeedLimit::LimitTimedMove(
        char(kMsgTimedMove) + QByteArray(1, char(duration)) + m_items + char(kEndOfMessage), before, m_limits);
    m_items = limited.mid(2, limited.size() - 3);
  }

  m_bin.append(char(duration));
  m_bin.append(m_items);
  m_bin.append(char(kEndOfMessage));

  AppendNumber(m_text, duration);
  // Where char is signed, the byte 213 would otherwise be written as -43.
  for (char b : m_items) AppendNumber(m_text, int(static_cast<unsigned char>(b)));
  AppendNumber(m_text, kEndOfMessage);
}

void CBoardDataEncoder::Finish() {
  m_bin.append(char(kEndOfDataFile));
  m_text.append(QByteArray::number(kEndOfDataFile));
}

QString BoardBinName(int board) {
  return board <= 1 ? QString::fromLatin1(kBoardBinName) : QStringLiteral("data_H_%1.bin").arg(board);
}

QString BoardTextName(int board) {
  return board <= 1 ? QString::fromLatin1(kBoardTextName) : QStringLiteral("data_D_%1.txt").arg(board);
}

BoardDataWriteResult WriteBoardDataFiles(const QString& dir, const CBoardDataEncoder& encoder) {
  return WriteBoardDataFiles(dir, std::vector<BoardDataFiles>{{1, &encoder}});
}

BoardDataWriteResult WriteBoardDataFiles(const QString& dir, const std::vector<BoardDataFiles>& boards,
                                         QStringList* written) {
  const QDir folder(dir);
  QStringList names;
  std::vector<const QByteArray*> contents;
  for (const BoardDataFiles& b : boards) {
    names << BoardTextName(b.board) << BoardBinName(b.board);
    contents.push_back(&b.encoder->Text());
    contents.push_back(&b.encoder->Bin());
  }
  std::vector<std::unique_ptr<QSaveFile>> files;
  // Every file is written out completely before any replaces its old one.
  for (int i = 0; i < names.size(); ++i) {
    // A QSaveFile destroyed without commit drops its temporary file, so a return from this loop
    // leaves the old files as they were.
    files.push_back(std::make_unique<QSaveFile>(folder.filePath(names[i])));
    QSaveFile& f = *files.back();
    if (!f.open(QIODevice::WriteOnly)) return {names[i], f.errorString()};
    if (f.write(*contents[size_t(i)]) != contents[size_t(i)]->size() || !f.flush()) return {names[i], f.errorString()};
  }
  // When a commit fails, the files earlier in the list have already been replaced, and `written`
  // is not filled.
  for (int i = 0; i < names.size(); ++i)  // each synced to disk, then renamed over the old one
    if (!files[size_t(i)]->commit()) return {names[i], files[size_t(i)]->errorString()};
  if (written) *written = names;
  return {};
}
