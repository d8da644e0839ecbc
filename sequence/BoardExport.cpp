#include "sequence/BoardExport.h"

#include "sequence/EasedExport.h"

Pose BoardPoseOf(const MotionRecord& r, int board) {
  if (board <= 1) return r.positions;
  Pose p;
  p.fill(125);
  const size_t from = size_t(16 * (board - 2));
  for (size_t i = 0; i < p.size() && from + i < r.extra.size(); ++i) p[i] = r.extra[from + i];
  return p;
}

std::vector<BoardExport> EncodeBoards(const std::vector<MotionRecord>& rows, const std::vector<Ease>& eases,
                                      const std::vector<int>& otherBoards, const SpeedLimit::Limits& board1Limits,
                                      const std::map<int, SpeedLimit::Limits>& otherLimits) {
  std::vector<int> boards{1};
  boards.insert(boards.end(), otherBoards.begin(), otherBoards.end());
  std::vector<BoardExport> out;
  out.reserve(boards.size());
  for (int board : boards) {
    BoardExport e;
    e.board = board;
    if (board == 1) e.encoder.SetLimits(board1Limits);
    else if (const auto it = otherLimits.find(board); it != otherLimits.end()) e.encoder.SetLimits(it->second);
    std::vector<EasedRow> eased;
    eased.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
      eased.push_back({rows[i].stepTime, BoardPoseOf(rows[i], board), i < eases.size() ? eases[i] : Ease::Linear});
    e.records = AddEasedRows(e.encoder, eased);
    e.encoder.Finish();
    out.push_back(std::move(e));
  }
  return out;
}
