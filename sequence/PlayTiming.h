// One row of automatic playback as it went out, for benchmarks and tests
// (sequence/PlaybackEngine.h reports it; sequence/PlaySchedule.h has the
// arithmetic of its times, all on the engine's clock, in nanoseconds since
// playback started).
#pragma once

#include <QtGlobal>

struct WrittenRow {
  qint64 dueNs = 0;           // when its end byte was due at the board
  qint64 plannedWriteNs = 0;  // when it was to be written
  qint64 writeNs = 0;         // when it was written
  qint64 endNs = 0;    // when its end byte arrives, by the line's rate
  int bytes = 0;
  int skippedBefore = 0;  // rows skipped in this playback before it
  int line = -1;          // the line it is (a sub-move's row)
  bool rowStart = true;   // the line's first (or only) message
};
