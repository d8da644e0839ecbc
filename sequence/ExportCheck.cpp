/*
 * Pairs each port that leads to a running virtual board with the absolute path of that board's
 * data file, then asks those boards to open their files and collects the failures as text.
 */
#include "sequence/ExportCheck.h"

#include "common/BoardOpenLink.h"
#include "sequence/BoardData.h"

#include <QDir>

std::vector<BoardToCheck> VirtualBoardsToCheck(const std::vector<std::pair<int, QString>>& ports,
                                               const QString& folder) {
  std::vector<BoardToCheck> out;
  for (const auto& [board, port] : ports) {
    const QString socket = RunningBoardSocket(port);
    if (!socket.isEmpty()) out.push_back({board, socket, QDir(folder).absoluteFilePath(BoardBinName(board))});
  }
  return out;
}

QStringList OpenOnBoards(const std::vector<BoardToCheck>& boards, const QString& failedText) {
  QStringList failed;
  for (const BoardToCheck& b : boards) {
    const QString why = AskBoardToOpen(b.socket, b.binPath);
    // Path and reason go into one arg call, so a place marker inside the path is not filled in
    // with the reason.
    if (!why.isEmpty()) failed << failedText.arg(b.board).arg(QDir::toNativeSeparators(b.binPath), why);
  }
  return failed;
}
