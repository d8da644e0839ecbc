// A beat grid over the music: beats every 60000 / BPM ms from the first
// beat on, and the tempo taken from taps on a key. No widgets.
#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

struct BeatGrid {
  // Tempos outside these bounds make no grid.
  static constexpr double kMinBpm = 20;
  static constexpr double kMaxBpm = 400;
  // The first beat lies within the first hour.
  static constexpr qint64 kMaxFirstBeatMs = 3600 * 1000;

  double bpm = 0;          // beats per minute; 0: no grid
  qint64 firstBeatMs = 0;  // when the first beat falls, ms into the music

  bool IsSet() const { return bpm >= kMinBpm && bpm <= kMaxBpm; }
  double PeriodMs() const { return 60000.0 / bpm; }
  double Beat(qint64 k) const { return double(firstBeatMs) + double(k) * PeriodMs(); }
  // The index of the first beat at or after `ms` (0 before the first beat).
  qint64 FirstBeatFrom(double ms) const;
  // The beat nearest to `ms` (the first beat for any time before it).
  double NearestBeat(double ms) const;
  bool operator==(const BeatGrid& o) const { return bpm == o.bpm && firstBeatMs == o.firstBeatMs; }
};

// Tempo from taps: each tap at a moment of the wall clock (ms), with the
// music's position at that moment when music plays. The tempo is the mean
// spacing of the last taps; a pause longer than kRestartAfterMs starts a new
// series. With the music's positions, the first beat is where the taps fall
// in the beat, averaged around the circle of one beat, placed within the
// music's first beat.
class CTapTempo {
 public:
  static constexpr qint64 kRestartAfterMs = 2000;
  static constexpr int kMaxTaps = 8;

  struct Result {
    double bpm = 0;
    std::optional<qint64> firstBeatMs;  // only when the taps came with the music's positions
  };

  void Tap(qint64 wallMs, std::optional<qint64> mediaMs);
  void Clear() { m_taps.clear(); }
  int Count() const { return int(m_taps.size()); }
  // Nothing before the second tap, or for a tempo outside the grid's bounds.
  std::optional<Result> Tempo() const;

 private:
  struct Tap_ {
    qint64 wallMs;
    std::optional<qint64> mediaMs;
  };
  std::deque<Tap_> m_taps;
};
