// What the timeline needs from the program, and what it asks of it. The
// main window answers through the same handlers its own controls use
// (timeline/TimelineGlue.cpp); the timeline itself knows nothing of it.
#pragma once

#include "safety/SpeedLimit.h"
#include "sequence/LoopRange.h"
#include "timeline/BeatGrid.h"
#include "timeline/TimelineBlocks.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class CTimelineHost {
 public:
  virtual ~CTimelineHost() = default;

  // ---- The open sequence ----
  // A number that changes whenever another file is opened (0: none).
  virtual quint64 FileSerial() = 0;
  virtual std::vector<TimelineRow> Rows() = 0;
  // The record list's selection mark, -1 for none.
  virtual int SelectedLine() = 0;
  // Every line selected in the record list, in order (the mark among them).
  virtual std::vector<int> SelectedLines() {
    const int line = SelectedLine();
    return line < 0 ? std::vector<int>{} : std::vector<int>{line};
  }
  // Selects line n as a click on it in the record list does.
  virtual void SelectLine(int line) = 0;
  // Selects `lines` in the record list (any other line goes out) with `mark`
  // as its mark, loaded as a click loads it.
  virtual void SelectLines(const std::vector<int>& /*lines*/, int mark) { SelectLine(mark); }
  // Writes line n's step time as "修改" writes it (undoable, the interval rule
  // with its message). Returns whether it was written.
  virtual bool ChangeStepTime(int line, int stepTime) = 0;
  // Writes "时间" of several lines, (line, step time), as one step of the edit
  // history (a group moved or stretched); the selection stays. Returns
  // whether they were written.
  virtual bool ChangeStepTimes(const std::vector<std::pair<int, int>>& /*stepTimes*/) { return false; }
  // Deletes the lines selected as "删除" deletes them (after its question).
  virtual void DeleteSelected() {}
  // Gives the lines the ease (sequence/EasedRows.h), as one undoable change
  // of the rows' eases. Returns whether it was written.
  virtual bool SetEase(const std::vector<int>& /*lines*/, Ease /*ease*/) { return false; }
  // Adds the window's pose (its 16 slider values, linked channels derived as
  // "添加" derives them) as a new row with step time `stepTime` and media
  // time `totalTime` before line `line`, which then takes `restStepTime`; at
  // the end when `line` is the row count. One step of the edit history; the
  // new line is selected. A host without sliders adds nothing. Returns
  // whether it was written.
  virtual bool AddPoseRow(int /*line*/, int /*stepTime*/, int /*restStepTime*/, int /*totalTime*/) { return false; }
  // The beat grid kept in the open file, and a new one for it (none: no grid).
  // Writing returns why it failed, empty when it did not.
  virtual std::optional<BeatGrid> ReadGrid() = 0;
  virtual QString WriteGrid(const std::optional<BeatGrid>& grid) = 0;

  // ---- Channels (the channel lanes) ----
  // The channels there: board 1's 16, and 16 more for each board beyond
  // (channel k of the calls below is 0 .. ChannelCount() - 1).
  virtual int ChannelCount() { return 16; }
  // Channels 17 .. ChannelCount() of each row of Rows(), in order (empty
  // for board 1 alone).
  virtual std::vector<std::vector<int>> ExtraRows() { return {}; }
  // Channel k's name as the window shows it.
  virtual QString ChannelName(int k) { return QStringLiteral("%1").arg(k + 1); }
  // The range of channel k's slider (its limits in config.ini).
  virtual std::pair<int, int> ChannelRange(int /*k*/) { return {0, 250}; }
  // The speed limits ("[限速]" in config.ini; none: no limit): a limited
  // channel's lane draws the path the board moves under its limit.
  virtual SpeedLimit::Limits SpeedLimits() { return {}; }
  // Writes channel k of line n as "修改" writes a pose, as one undoable
  // change. Returns whether it was written.
  virtual bool ChangePosition(int /*line*/, int /*k*/, int /*position*/) { return false; }
  // A point being dragged: with live control on, channel k's slider goes to
  // `position` (and the board follows it as it follows the slider).
  virtual void FollowPosition(int /*k*/, int /*position*/) {}

  // ---- Media ----
  virtual QString MediaPath() = 0;  // the chosen file, empty when none
  // The medium's position while it is started (playing or paused), in ms.
  virtual std::optional<qint64> MediaPosition() = 0;
  virtual bool MediaPlaying() = 0;
  // The length of the medium started, in ms (0 when none is, or not known yet).
  virtual qint64 MediaLength() = 0;
  // Moves the medium to `ms` as the jump button does.
  virtual void JumpTo(qint64 ms) = 0;

  // ---- Playback ----
  // The row automatic playback is sending (the one it read last), -1 when
  // it is not playing or has sent nothing yet.
  virtual int RowBeingSent() = 0;
  virtual int MediaLatency() = 0;
  // Sets the latency for the next start and keeps it in config.ini; returns
  // why it could not be kept, empty when it was.
  virtual QString SetMediaLatency(int ms) = 0;
  // The range chosen on the ruler that automatic playback loops over (none:
  // no loop); the program keeps it only while it runs.
  virtual void SetLoopRange(std::optional<LoopRange> /*range*/) {}

  // ---- The window ----
  virtual QString ConfigPath() = 0;
  // Opens the record dialog ("录制"); a host without one does nothing.
  virtual void Record() {}
};
