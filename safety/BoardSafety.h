// The safety sections for the channels of boards 2..8: channel n's home
// position ("[归位]" 通道n) and speed limit ("[限速]" 通道n) are read as
// those of channels 1..16 are, with the same ranges (the home position's
// from channel n's limits) and the same handling of a value that is not
// usable (named, ignored). The lead-in is one for all boards.
#pragma once

#include "config/BoardConfig.h"
#include "safety/SafetySettings.h"
#include "sequence/PlaybackEngine.h"

#include <vector>

// One board's: index 0 is its first channel 16(k-1)+1.
struct BoardSafety {
  int board = 2;
  SafetySettings settings;  // home and speedLimit of its 16 channels
  Pose home{};              // its home pose (HomePose)
};

// Each board of `boards`, in order; values not usable appended to `problems`.
std::vector<BoardSafety> ReadBoardsSafety(const CIniSnapshot& ini, const BoardSettings& boards,
                                          QList<SafetyProblem>* problems);

// Each line's writer given its board's speed limits (a board without any: none).
void ApplyBoardLimits(const std::vector<BoardLine>& lines, const std::vector<BoardSafety>& safety);
// The home move on each line: its board's home pose over `ms`.
void SendBoardHomes(const std::vector<BoardLine>& lines, const std::vector<BoardSafety>& safety, int ms);
