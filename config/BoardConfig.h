// Boards beyond the first, from config.ini. Board k (2..8) is there when the
// file has a section "板k": its key "端口" names its serial device (as
// "[串口]" 端口 does for board 1; empty: a board with no port yet) and the
// optional "名称" its name. Its channels are 16(k-1)+1 .. 16k, each read from
// its section "通道n" with the four keys of channels 1..16 (a missing section
// gives the defaults of a new channel). Board 1 is channels 1..16 on the port
// of today and is not described here.
//
// What is amiss is named (Problems) and ignored, never written back: a
// "板k" with k outside 2..8, a board on a device another board has (the
// later one is ignored), a channel section beyond the boards there.
#pragma once

#include "config/ChannelConfig.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class CIniSnapshot;

inline constexpr int kMaxBoards = 8;

struct BoardConfig {
  int number = 2;  // 2..8
  QString port;    // its "端口", trimmed; empty: none
  QString name;    // its "名称"; empty: none given
  std::array<ChannelConfig, kChannelCount> channels;  // channels 16(number-1)+1 ..
  int FirstChannel() const { return kChannelCount * (number - 1) + 1; }
};

struct BoardSettings {
  std::vector<BoardConfig> boards;  // boards 2..8 there, ascending
  QStringList problems;             // each thing amiss, in the operator's words
  // The boards' count when the highest one is there and all below count
  // (1 when there is none beyond board 1).
  int HighestBoard() const { return boards.empty() ? 1 : boards.back().number; }
  // The 中位 of channels 17 .. 16 x HighestBoard(), a channel of a board not
  // there at its new channel's default.
  std::vector<int> ExtraCentres() const;
  // The problems as one message (empty for none).
  QString ProblemText() const;
  const BoardConfig* Board(int number) const;
};

// "板k".
QString BoardSection(int k);
// A board's name as the window shows it: its "名称", else "板 k".
QString BoardTitle(int number, const QString& name);

// `board1Port`: "[串口]" 端口, which no other board may share.
BoardSettings ReadBoardSettings(const CIniSnapshot& ini, const QString& board1Port);

class CIniFile;
// The same from config.ini as it stands, board 1's port its "[串口]" 端口.
BoardSettings ReadBoardSettings(CIniFile& ini);
