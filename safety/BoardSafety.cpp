/*
 * Reads home positions and speed limits for the configured boards and hands them to the lines that
 * drive those boards. ReadBoardsSafety builds one record per board; ApplyBoardLimits and
 * SendBoardHomes then match each line to its record by board number.
 */
#include "safety/BoardSafety.h"

#include "link/BoardWriter.h"

namespace {

// Board `b`'s home and speed limit keys, channel by channel.
QList<SafetyKey> BoardKeys(const BoardConfig& b) {
  QList<SafetyKey> keys;
  for (int i = 0; i < kChannelCount; ++i) {
    const auto [lo, hi] = HomeRange(b.channels[size_t(i)]);
    keys.append({SafetyKey::Kind::Home, b.FirstChannel() + i, lo, hi});
  }
  for (int i = 0; i < kChannelCount; ++i)
    keys.append({SafetyKey::Kind::SpeedLimit, b.FirstChannel() + i, kMinSpeedLimit, kMaxSpeedLimit});
  return keys;
}

const BoardSafety* SafetyOfBoard(const std::vector<BoardSafety>& safety, int board) {
  for (const BoardSafety& s : safety)
    if (s.board == board) return &s;
  return nullptr;
}

}  // namespace

std::vector<BoardSafety> ReadBoardsSafety(const CIniSnapshot& ini, const BoardSettings& boards,
                                          QList<SafetyProblem>* problems) {
  std::vector<BoardSafety> out;
  for (const BoardConfig& b : boards.boards) {
    BoardSafety s;
    s.board = b.number;
    for (const SafetyKey& key : BoardKeys(b)) {
      const QString text = ini.GetString(key.Section(), key.Key(), QString());
      const SafetyValue v = CheckSafetyValue(key, text);
      if (!v.ok) {
        if (problems) problems->append({key, text});
        continue;
      }
      // Keys carry the global channel number and the arrays are indexed per board: with first
      // channel 17, channel 20 goes to element 3.
      const size_t i = size_t(key.channel - b.FirstChannel());
      (key.kind == SafetyKey::Kind::Home ? s.settings.home : s.settings.speedLimit)[i] = v.value;
    }
    // Needs the home values filled in above; a channel whose value was absent or ignored falls
    // back to its centre.
    s.home = HomePose(s.settings, b.channels);
    out.push_back(s);
  }
  return out;
}

void ApplyBoardLimits(const std::vector<BoardLine>& lines, const std::vector<BoardSafety>& safety) {
  for (const BoardLine& l : lines) {
    const BoardSafety* s = SafetyOfBoard(safety, l.board);
    // A line without a record gets empty limits, which replace whatever its writer was given
    // before.
    l.writer->SetLimits(s ? s->settings.speedLimit : SpeedLimit::Limits{});
  }
}

void SendBoardHomes(const std::vector<BoardLine>& lines, const std::vector<BoardSafety>& safety, int ms) {
  // A line whose board has no record is sent no home move.
  for (const BoardLine& l : lines)
    if (const BoardSafety* s = SafetyOfBoard(safety, l.board)) l.writer->SendPoseWithRamp(s->home, ms);
}
