/*
 * Bakes the rows with their blocks' eases and folds the baked sub-moves back into one segment per
 * row, so that segment i still belongs to row i.
 */
#include "timeline/EasedPath.h"

#include "sequence/EasedExport.h"

#include <algorithm>

BakeResult BakeBlocks(const Pose& before, const std::vector<BoardPath::Row>& rows, const CTimelineBlocks& blocks) {
  // Rows past the last block count as Linear.
  std::vector<EasedRow> eased(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    eased[i] = {rows[i].stepTime, rows[i].pose, int(i) < blocks.Count() ? blocks.Row(int(i)).ease : Ease::Linear};
  return AnyEased(eased) ? Bake(before, eased) : BakeResult{};
}

std::vector<PathSegment> BakedChannelPath(const Pose& before, const std::vector<BoardPath::Row>& rows,
                                          const BakeResult& baked, int index) {
  if (baked.rows.empty()) return ChannelPath(before, rows, index);
  const int rowCount = int(rows.size());
  std::vector<BoardPath::Row> sent(baked.rows.size());
  for (size_t j = 0; j < baked.rows.size(); ++j) sent[j] = {baked.rows[j].stepTime, baked.rows[j].pose};
  // moves[j] belongs to baked.rows[j], since ChannelPath gives one segment per row sent; the
  // grouping below relies on it.
  std::vector<PathSegment> moves = ChannelPath(before, sent, index);
  if (int(moves.size()) == rowCount) return moves;  // nothing was cut
  std::vector<PathSegment> out;
  out.reserve(size_t(rowCount));
  for (size_t j = 0; j < moves.size();) {
    size_t end = j + 1;
    while (end < moves.size() && baked.rows[end].line == baked.rows[j].line) ++end;
    if (end == j + 1) {
      out.push_back(std::move(moves[j]));
    } else {
      // Copied, not moved: the same sub-move is needed again for `sub` below.
      PathSegment row = moves[end - 1];  // target, arrival and end as the last sub-move's
      row.startMs = moves[j].startMs;
      row.from = moves[j].from;
      row.tooFast = std::any_of(moves.begin() + long(j), moves.begin() + long(end),
                                [](const PathSegment& s) { return s.tooFast; });
      row.sub.assign(moves.begin() + long(j), moves.begin() + long(end));
      out.push_back(std::move(row));
    }
    j = end;
  }
  return out;
}
