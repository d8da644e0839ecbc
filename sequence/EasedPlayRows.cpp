/*
 * Turns the sequence's records into playback rows and hangs the baked sub-moves on the eased ones,
 * board 1 first and the other boards on the same grid.
 */
#include "sequence/EasedPlayRows.h"

#include "sequence/EasedBoards.h"
#include "sequence/EasedExport.h"
#include "sequence/SequenceDocument.h"

void AttachSubMoves(std::vector<PlayRow>& rows, const std::vector<Ease>& eases) {
  std::vector<EasedRow> eased(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // Cleared before the early return below, so a row whose ease was removed keeps no old
    // sub-moves.
    rows[i].subMoves.clear();
    eased[i] = {rows[i].stepTimeMs, rows[i].pose, i < eases.size() ? eases[i] : Ease::Linear};
  }
  if (!AnyEased(eased)) return;
  // All rows are baked in one run, the Linear ones included, because each eased row starts from
  // the pose before it.
  const BakeResult baked = Bake(DataFileStartPose(), eased);
  for (const BakedRow& b : baked.rows)
    if (eased[size_t(b.line)].ease != Ease::Linear) rows[size_t(b.line)].subMoves.push_back({b.stepTime, b.pose, {}, {}, {}});
  EaseBoardPoses(rows, eases);  // boards 2..8 on the same sub-moves
}

std::vector<PlayRow> PlayRowsOf(CSequenceDocument& sequence) {
  const std::vector<MotionRecord> records = sequence.Records();
  std::vector<PlayRow> rows(records.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].stepTimeMs = records[i].stepTime;
    std::copy(records[i].positions.begin(), records[i].positions.end(), rows[i].pose.begin());
  }
  AttachSubMoves(rows, sequence.Eases());
  return rows;
}
