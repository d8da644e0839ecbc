// After 生成文件: which of the window's boards is a running virtual board
// (its port the link of one, common/BoardOpenLink.h), each with the data file
// written for it, and asking those boards to open their files.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct BoardToCheck {
  int board = 1;
  QString socket;   // where the board takes requests
  QString binPath;  // its data_H.bin (board k: data_H_k.bin) in the folder written to
};

// `ports`: each board's number and the port it is on (empty: none).
std::vector<BoardToCheck> VirtualBoardsToCheck(const std::vector<std::pair<int, QString>>& ports,
                                               const QString& folder);

// Asks each board to open its file; one line of `failedText` (board, file,
// why) for each that did not, empty when all did.
QStringList OpenOnBoards(const std::vector<BoardToCheck>& boards, const QString& failedText);
