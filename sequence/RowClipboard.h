// Rows of the sequence as plain text, for the clipboard: one row a line, the
// 17 values "时间", "通道1" .. "通道16" in decimal, then a row's channels 17..
// of boards 2.. when it carries them (16 more values a board), separated by
// tabs, each line ended by a line feed. Spreadsheets take such text as a
// block of cells and give it back the same way.
#pragma once

#include "sequence/SequenceDb.h"

#include <QString>
#include <vector>

QString RowsToText(const std::vector<MotionRecord>& rows);

// The rows of such text ("总时间" left 0). A value is taken when its column
// takes it in a sequence file that opens (sequence/CellCheck.h: smallint,
// -32768..32767), so every row copied from an open file pastes back; what
// the board cannot make of a row shows in the record list's marks. Line ends may be CR LF; blank lines
// are skipped; spaces around a value are allowed. When any line is not such a
// row, `rows` is empty and `why` names the first fault (its line number in
// the text, counting from 1). A line of 17 + 16 k values (k = 1..7) gives
// its row channels 17 .. 16 (k + 1) (MotionRecord::extra).
struct ParsedRows {
  std::vector<MotionRecord> rows;
  QString why;
};
ParsedRows RowsFromText(const QString& text);
// The pasted rows' channels 17.. as the open sequence's boards hold them
// (`centres`: the 中位 of channels 17, 18, ...): extra channels of no board
// there dropped, those a row lacks at their centres; a row that carries none
// is left without (it holds the row before's, as a row another program adds).
void FitExtraChannels(std::vector<MotionRecord>& rows, const std::vector<int>& centres);

struct ChannelPairs;
// The rows with every pose mirrored through the pairs and the linked channels
// derived, as "镜像行" makes them ("粘贴镜像": the copied phrase on the other side).
std::vector<MotionRecord> MirroredRows(std::vector<MotionRecord> rows, const ChannelPairs& pairs);
