// What the window's remote control asks of the window: what its record list
// and its automatic playback show, and its own handlers to act through. The
// window implements it (app/WindowRemoteHost.cpp); the remote control knows
// nothing else of the window.
#pragma once

#include "remote/RemoteTarget.h"

#include <QString>
#include <vector>

class CRemoteWindowHost {
 public:
  virtual ~CRemoteWindowHost() = default;
  // Whether automatic playback runs (the button says "停止").
  virtual bool RemoteIsPlaying() = 0;
  // The lines of the record list; -1 while the window is not built yet.
  virtual int RemoteLineCount() = 0;
  // The record list's selection mark (0-based), -1 for none.
  virtual int RemoteSelectionMark() = 0;
  // While it plays, the row (0-based) whose move the board is making; -1 otherwise.
  virtual int RemoteRowBeingPlayed() = 0;
  // Selects line `index` (0-based) as a click on it in the record list does.
  virtual void RemoteClickLine(int index) = 0;
  // "自动播放" (or "停止" while it plays) pressed.
  virtual void RemotePressAutoPlay() = 0;
  // The 操作 menu's 归位 and 急停, as their keys trigger them.
  virtual void RemoteHome() = 0;
  virtual void RemoteEmergencyStop() = 0;
  // Whether 急停 holds the board (until the next play).
  virtual bool RemoteEmergencyStopped() = 0;
  // The music's position in ms, 0 when none plays.
  virtual qint64 RemoteMediaMs() = 0;
  // The open sequence file's name, without its folder.
  virtual QString RemoteFileName() = 0;
  // The boards, board 1 first, when there are boards beyond board 1 (else none).
  virtual std::vector<RemoteStatus::Board> RemoteBoards() { return {}; }
  // While the window follows a MultiSync master (演出 → 同步…): whom, how well; none otherwise.
  virtual std::optional<RemoteStatus::Sync> RemoteSync() { return std::nullopt; }
};
