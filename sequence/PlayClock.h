// An outside clock the playback engine's rows follow (a sync master, linear
// timecode), set with CPlaybackEngine::SetClock. The engine asks it at the
// start of every line, on the engine's thread: implementations lock what
// another thread feeds them.
//
// Places are on the sequence's own axis (a line's place is the rows before
// it laid end to end, each as long as playback holds it, as
// CPlaySession::PlaceOf has it); times are std::chrono::steady_clock in ns.
#pragma once

#include <QtGlobal>

class CPlayClock {
 public:
  virtual ~CPlayClock() = default;

  struct Row {
    qint64 placeNs = 0;    // the line's place
    qint64 dueNs = 0;      // when the engine has it due (its end byte at the board)
    qint64 spacingNs = 0;  // how long the row holds
    bool first = false;    // the first row of a playback
  };
  struct Turn {
    qint64 dueNs = 0;   // when the row is due instead
    bool seek = false;  // too far out: the engine goes on from the clock's place instead
  };
  virtual Turn Follow(const Row& row) = 0;
  // Seeking: where the clock is at `atNs`, and when it reaches `placeNs`.
  virtual qint64 PlaceAt(qint64 atNs) = 0;
  virtual qint64 TimeOf(qint64 placeNs) = 0;
};
