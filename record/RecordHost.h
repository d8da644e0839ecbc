// What the record dialog needs of the main window, and nothing more: the
// inputs (the channel sliders, moved by mouse and keyboard), the music's
// clock, the rows, the board, and the one step of the editing history a pass
// becomes. The window's side is record/RecordGlue.cpp.
#pragma once

#include "link/RateCode.h"
#include "sequence/PassMerge.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class CRecordHost {
 public:
  virtual ~CRecordHost() = default;

  // The channel sliders' positions now.
  virtual Pose Inputs() = 0;
  // A channel moved by another input (the gamepad): its slider shows it.
  virtual void ShowInput(int index, int position) = 0;
  virtual QString ConfigPath() = 0;

  // The media time where the selected line's row is sent (rows end to end
  // from 0); -1 without a selected line.
  virtual qint64 SelectedLineMs() = 0;
  // Bar length for the count-in: 4 beats of the sequence's beat grid, 0 without one.
  virtual int BarMs() = 0;

  // The music: whether a medium is open; playing from `ms`; its position; pausing.
  virtual bool HasMedia() = 0;
  virtual void PlayMediaFrom(qint64 ms) = 0;
  virtual qint64 MediaMs() = 0;
  virtual void PauseMedia() = 0;

  // The board: its last-sent table, and bytes for it. Sending live keeps the
  // window's last-sent table in step (SetLastSent after each tick's bytes).
  virtual Pose LastSent() = 0;
  virtual void Send(const QByteArray& bytes, const Pose& lastSent) = 0;
  // The unarmed channels play back from the rows while a pass runs: rows from
  // media time `ms` on, every channel in `notSent` left alone. Stop ends it.
  virtual void PlayRowsFrom(qint64 ms, quint16 notSent) = 0;
  virtual void StopRows() = 0;

  // ---- Boards 2.. (the defaults: board 1 alone) ----
  // How many boards' channels there are (16 each), and the board the window shows.
  virtual int BoardCount() { return 1; }
  virtual int ShownBoard() { return 1; }
  // Every channel's input now, board 1 first (16 x BoardCount()).
  virtual std::vector<int> AllInputs() {
    const Pose p = Inputs();
    return std::vector<int>(p.begin(), p.end());
  }
  // Channel `index` (0-based, any board) moved by another input.
  virtual void ShowAnyInput(int index, int position) {
    if (index < 16) ShowInput(index, position);
  }
  // Board `board`'s last-sent table, and bytes for its own line (a board
  // without a line takes none: LastSentOf gives an empty answer).
  virtual std::optional<Pose> LastSentOf(int board) {
    return board == 1 ? std::optional<Pose>(LastSent()) : std::nullopt;
  }
  virtual void SendTo(int board, const QByteArray& bytes, const Pose& lastSent) {
    if (board == 1) Send(bytes, lastSent);
  }
  // PlayRowsFrom with `notSent` of every board (0-based channel indexes).
  virtual void PlayRowsFromAll(qint64 ms, const std::vector<int>& notSent) {
    quint16 mask = 0;
    for (int ch : notSent)
      if (ch < 16) mask |= quint16(1u << ch);
    PlayRowsFrom(ms, mask);
  }

  // The rows, and a pass written in their place as one step of the history
  // (the record list and the timeline follow). Returns why not, empty when written.
  virtual std::vector<MotionRecord> Rows() = 0;
  // Each row's ease (none: every row Linear), so that a pass keeps them.
  virtual std::vector<Ease> Eases() { return {}; }
  virtual QString WritePass(const PassMerge& merge) = 0;
};
