// Plays a data file as the board does from its memory: record after record,
// each a timed move over its own duration, the next one starting when the
// duration of the one before has run out; at the end it stops or starts over.
#pragma once

#include "tools/vboard/BoardMotion.h"

#include <QtGlobal>
#include <vector>

class CDataPlayer {
 public:
  struct Played {
    int index = 0;   // record index in the file
    int pass = 0;    // 0 for the first time through, 1 for the second...
    qint64 dueMs = 0;  // when the record started
  };

  // Starts with the first record at `nowMs`. A looping file whose records add
  // up to no time at all is played once.
  void Start(std::vector<BoardEvent> records, bool loop, qint64 nowMs);
  void Stop();

  // Moves `motion` by every record due by `nowMs`, each at its own start time,
  // and returns them in order.
  std::vector<Played> Advance(qint64 nowMs, CBoardMotion& motion);

  bool Playing() const { return m_playing; }
  bool Loops() const { return m_loop; }
  bool LoopRefused() const { return m_loopRefused; }  // asked to loop a file of no duration
  // When the next record starts (or, after the last record of a single pass,
  // when its move ends and play stops); -1 when not playing.
  qint64 NextDueMs() const { return m_playing ? m_nextDue : -1; }
  // When a single pass ended by itself: the end of the last record's move.
  qint64 FinishMs() const { return m_nextDue; }
  int RecordCount() const { return int(m_records.size()); }
  const BoardEvent& Record(int index) const { return m_records[size_t(index)]; }

 private:
  std::vector<BoardEvent> m_records;
  bool m_loop = false;
  bool m_loopRefused = false;
  bool m_playing = false;
  int m_next = 0;
  int m_pass = 0;
  qint64 m_nextDue = 0;
};
