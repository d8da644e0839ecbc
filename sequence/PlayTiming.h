// The state of automatic playback that times rows at the board: the row built
// ahead of its write, when the line is free again, the music start that waits
// for the board's first move, and what went out (sequence/PlaySchedule.h has
// the arithmetic).
#pragma once

#include "link/RateCode.h"

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>

// A timed move built before its write time is known. Building does not touch
// m_nLastSent: the table it was built against and the table after it are kept,
// and the table takes `after` only when the bytes are written.
struct PreparedMove {
  Pose pose{};
  int stepTimeMs = 0;
  Pose base{};   // m_nLastSent when built
  Pose after{};  // m_nLastSent once written
  QByteArray bytes;
};

// One row as it went out (for benchmarks and tests).
struct WrittenRow {
  qint64 dueNs = 0;           // when its end byte was due at the board
  qint64 plannedWriteNs = 0;  // when it was to be written
  qint64 writeNs = 0;         // when it was written
  qint64 endNs = 0;    // when its end byte arrives, by the line's rate
  int bytes = 0;
  int skippedBefore = 0;  // rows skipped in this playback before it
};

struct PlayTiming {
  // Rows go out early by their line time. Off, they are written when due, as
  // if the line were instantaneous (kept for comparison in the benchmark).
  bool compensateLine = true;
  // Called after each row is written, if set.
  std::function<void(const WrittenRow&)> onRowWritten;

  // ---- One playback (cleared when it starts) ----
  bool firstRow = true;
  qint64 lineFreeNs = 0;  // when the end byte of the row last written arrives
  struct Pending {
    PreparedMove move;
    qint64 dueNs = 0;
    qint64 writeNs = 0;
  };
  std::optional<Pending> pending;  // read and built, not yet written
  bool musicPending = false;  // the media toggle waits for the board's first move
  qint64 musicDueNs = -1;     // when it is due, once the first row is planned
  qint64 musicStartedNs = -1;  // when it was made
  // After the toggle the media position is watched until it shows when the
  // music really started; the rows then move by musicShiftNs.
  bool musicWatch = false;
  qint64 musicFromMs = 0;        // the position it started from
  qint64 musicWatchUntilNs = 0;  // a medium that does not move by then is left alone
  qint64 musicShiftNs = 0;
  int skippedRows = 0;  // rows passed over to stay with the music

  void StartPlayback() {
    firstRow = true;
    lineFreeNs = 0;
    pending.reset();
    musicPending = false;
    musicDueNs = musicStartedNs = -1;
    musicWatch = false;
    musicFromMs = musicWatchUntilNs = musicShiftNs = 0;
    skippedRows = 0;
  }
};
