// Step times given in beats of the sequence's beat grid: the step time of
// the next row for a number of beats, on the 20 ms grid, with the drift that
// rounding leaves carried to the row after it, so that a phrase of beats
// ends where its beats end. No widgets.
//
// At 120 BPM a beat is 500 ms: every row gets 500. At 130 BPM a beat is
// 461.54 ms: rows get 460, 460, 460, 460, 460, 480, ... and the end of row k
// is never more than 10 ms from k beats. The drift starts again at 0 when
// the number of beats or the tempo changes.
#pragma once

#include "timeline/BeatGrid.h"

#include <QString>
#include <optional>

class CBeatSteps {
 public:
  // A number of beats from the operator's text: "2", "1.5", "0.5", "½" or
  // "1/2", with or without a word after it ("2 拍", "2 beats"). None for
  // anything else, or a number outside 1/16..64.
  static std::optional<double> Parse(const QString& text);

  // None: the step time is given in milliseconds (and nothing here is used).
  void SetBeats(std::optional<double> beats);
  std::optional<double> Beats() const { return m_beats; }

  // The next row's step time in ms on `grid`: the beats' time plus the drift
  // carried, to the nearest 20 ms. 0 without beats or without a grid. The
  // result may lie outside 120..5000; the caller refuses it there.
  int Next(const BeatGrid& grid);
  // The row took Next(grid): what it left of its beats goes to the next row.
  void Took(const BeatGrid& grid);

 private:
  double Ideal(const BeatGrid& grid);
  std::optional<double> m_beats;
  double m_period = 0;  // the tempo the drift belongs to
  double m_drift = 0;   // ms the rows so far fell short of their beats
};
