#include "sequence/BoardData.h"

#include <QDir>
#include <algorithm>
#include <QSaveFile>

namespace {
void AppendNumber(QByteArray& text, int n) {
  text.append(QByteArray::number(n));
  text.append(',');
}
}  // namespace

CBoardDataEncoder::CBoardDataEncoder() {
  m_previous.fill(125);
  m_bin.append(char(kStartOfDataFile));
}

void CBoardDataEncoder::AddRow(int stepTimeMs, const Pose& pose) {
  const int duration = WireDuration(stepTimeMs);  // the same number in both files
  m_items.clear();
  const Pose before = m_previous;
  for (int i = 0; i < 16; ++i) AppendItem(m_items, i, pose[size_t(i)], m_previous[size_t(i)], stepTimeMs);
  if (std::any_of(m_limits.begin(), m_limits.end(), [](const std::optional<int>& l) { return l.has_value(); })) {
    const QByteArray limited = SpeedLimit::LimitTimedMove(
        char(kMsgTimedMove) + QByteArray(1, char(duration)) + m_items + char(kEndOfMessage), before, m_limits);
    m_items = limited.mid(2, limited.size() - 3);
  }

  m_bin.append(char(duration));
  m_bin.append(m_items);
  m_bin.append(char(kEndOfMessage));

  AppendNumber(m_text, duration);
  for (char b : m_items) AppendNumber(m_text, int(static_cast<unsigned char>(b)));
  AppendNumber(m_text, kEndOfMessage);
}

void CBoardDataEncoder::Finish() {
  m_bin.append(char(kEndOfDataFile));
  m_text.append(QByteArray::number(kEndOfDataFile));
}

BoardDataWriteResult WriteBoardDataFiles(const QString& dir, const CBoardDataEncoder& encoder) {
  const QDir folder(dir);
  const QString names[2] = {QString::fromLatin1(kBoardTextName), QString::fromLatin1(kBoardBinName)};
  const QByteArray* contents[2] = {&encoder.Text(), &encoder.Bin()};
  QSaveFile files[2];
  // Both are written out completely before either replaces its old file.
  for (int i = 0; i < 2; ++i) {
    files[i].setFileName(folder.filePath(names[i]));
    if (!files[i].open(QIODevice::WriteOnly)) return {names[i], files[i].errorString()};
    if (files[i].write(*contents[i]) != contents[i]->size() || !files[i].flush())
      return {names[i], files[i].errorString()};
  }
  for (int i = 0; i < 2; ++i)  // each synced to disk, then renamed over the old one
    if (!files[i].commit()) return {names[i], files[i].errorString()};
  return {};
}
