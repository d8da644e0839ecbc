// Music alongside rows that follow an outside clock (sequence/PlayClock.h: a
// sync master, linear timecode). The rows are moved by the clock, so the
// music cannot lead them; it is kept on the clock instead:
//   - a held medium is started when the clock reaches its place (plus the
//     latency: the music that much after the board), early by the medium's
//     start-up lag; one reached late is started where the clock is by then;
//   - a playing medium further than kSeekMs from the clock's place is set to
//     it (as far on as it takes to move), and then left to settle for
//     kSettleMs before it is judged again.
// Plain C++: times on std::chrono::steady_clock in ns, places on the
// sequence's axis; what to do is returned, nothing is done here.
#pragma once

#include <QtGlobal>

class CMusicFollow {
 public:
  static constexpr qint64 kSeekMs = 50;
  static constexpr qint64 kSettleMs = 500;

  struct Step {
    enum Kind { Wait, Start, Seek } kind = Wait;
    qint64 toMs = -1;  // Start: -1 from where it is held, else from here; Seek: to here
  };

  // A medium held at `fromMs` is to start with the clock; `latencyMs` as the
  // play session has it, `lagMs` the medium's start-up lag.
  void Begin(qint64 fromMs, int latencyMs, int lagMs);
  // A medium already playing (nothing to start).
  void BeginPlaying(int latencyMs, int lagMs);
  // At `nowNs`: the clock's place then (`placeNowNs`) and a start-up lag on
  // (`placeLaterNs`), and the medium's position (ignored before its start).
  Step Next(qint64 nowNs, qint64 placeNowNs, qint64 placeLaterNs, qint64 positionMs);
  bool Started() const { return m_started; }
  qint64 Seeks() const { return m_seeks; }
  int LagMs() const { return m_lagMs; }

 private:
  qint64 MusicMs(qint64 placeNs) const;

  qint64 m_fromMs = 0;
  int m_latencyMs = 0;
  int m_lagMs = 0;
  bool m_started = false;
  qint64 m_settleUntilNs = 0;
  qint64 m_seeks = 0;
};
