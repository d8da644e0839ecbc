// A target for the remote control's listeners: it counts plays and stops,
// selects only lines 1..rows, plays only when it has rows, and reports what
// it was told (the music at `mediaMs` of the file `file`).
#pragma once

#include "remote/RemoteTarget.h"

class CStubRemoteTarget : public CRemoteTarget {
 public:
  int plays = 0, stops = 0, homes = 0, estops = 0;
  bool estop = false;
  bool playing;
  int line, rows;
  qint64 mediaMs;
  QString file;

  explicit CStubRemoteTarget(const RemoteStatus& start = {false, 0, 5, 1500, QStringLiteral("show.db")})
      : playing(start.playing), line(start.line), rows(start.rows), mediaMs(start.mediaMs), file(start.file) {}
  bool Play() override {
    if (rows == 0) return false;
    ++plays;
    playing = true;
    return true;
  }
  void Stop() override {
    ++stops;
    playing = false;
  }
  bool SelectLine(int l) override {
    if (l < 1 || l > rows) return false;
    line = l;
    return true;
  }
  RemoteStatus Status() override { return {playing, line, rows, mediaMs, file, estop}; }
  void Home() override { ++homes; }
  void EmergencyStop() override {
    ++estops;
    playing = false;
    estop = true;
  }
};
