// What a remote control (OSC, HTTP) asks of whatever plays the sequence: the
// window, or the player that runs without one. Calls come on the Qt thread
// that owns the listeners, one at a time; an implementation acts exactly as
// its own controls do.
#pragma once

#include <QString>
#include <optional>
#include <vector>

class CShowTarget;

struct RemoteStatus {
  bool playing = false;
  int line = 0;        // playing: the line being played, else the selected line; 1-based, 0: none
  int rows = 0;        // rows in the open sequence
  qint64 mediaMs = 0;  // the music's position, 0 when none plays
  QString file;        // the open sequence file's name (no folder)
  bool estop = false;  // 急停 was made, and playback has not started since
  // Following a MultiSync master (--sync-remote); absent otherwise.
  struct Sync {
    QString following;        // the address of the master last heard; empty: none yet
    qint64 lastPacketAgeMs = -1;  // since its last packet; -1: none
    double offsetMs = 0;      // how far the last row was from the master's place (positive: behind)
    bool slewing = false;     // false: in step
    qint64 taken = 0;         // packets followed
    qint64 dropped = 0;       // packets dropped: short, of another type, bad time, unknown file, refused sender
  };
  std::optional<Sync> sync;
  // With boards beyond board 1: each board, board 1 first; none otherwise.
  struct Board {
    int number = 1;
    QString name;  // its 名称 (empty: none given)
    QString port;  // its device (empty: none)
    bool open = false;
  };
  std::vector<Board> boards;
};

class CRemoteTarget {
 public:
  virtual ~CRemoteTarget() = default;
  // Starts playback as "自动播放" pressed while stopped does: from the
  // selected line, else line 1. Returns false (and does nothing) when there
  // is nothing to play; already playing is not a failure.
  virtual bool Play() = 0;
  // Stops playback as "停止" does; stopped already is no failure.
  virtual void Stop() = 0;
  // Selects line `line` (1-based) as a click on it does. Returns false when
  // the sequence has no such line.
  virtual bool SelectLine(int line) = 0;
  virtual RemoteStatus Status() = 0;
  // A running show's commands (remote/ShowTarget.h); null: no show.
  virtual CShowTarget* Show() { return nullptr; }
  // 归位: the home move, playback stopped first, as the 操作 menu's item does.
  virtual void Home() {}
  // 急停: as F12 does (playback, a recording pass and live control stop; the board is held).
  virtual void EmergencyStop() {}
};
