// The tempo and the first beat of music, found with aubio's beat tracker
// (aubio_tempo, method "default") on mono samples (-1..1) at kRate Hz, with a
// window of about 23 ms and a hop of about 5.8 ms (256 and 64 samples: short
// clicks are missed at a coarser hop). Beats need no more than 11025 Hz: at
// 44100 the same tracking cost four times the FFT work.
//
// A tempo is given only for a steady beat. Steady means:
//   - aubio reports at least kMinBeats beats, and
//   - at least kMinSteadyShare (80 %) of the intervals between successive
//     beats lie within kMaxDeviation (6 %) of the median interval times a
//     whole number 1..kMaxSkipped + 1 (the tracker passes over a beat now and
//     then without losing the tempo; an interval of two beats is not a
//     change of tempo), and
//   - aubio's own confidence in its tempo, taken at each beat, has a median of
//     at least kMinConfidence. The tracker keeps predicting beats at the
//     period it last believed even in noise, so regular beats alone prove
//     nothing; measured here: a click track 2.4..2.9, white noise 0.1, a
//     spoken voice 0.
// Music whose beat drifts, stops or was never there (speech, noise) fails
// this and is refused with the reason, instead of a grid being invented.
//
// The period is the least-squares line through the beats, each numbered by
// the whole number of median intervals it lies after the one before. aubio's
// beats fall on its hops and lean by a hop or more, so the line is then
// fitted again through the sound itself: at each beat, the strongest rise of
// the energy (2 ms frames) within 60 ms (a quarter beat at most); beats
// whose rise is under 30 % of the median rise are left out of it. The first
// beat is the first strong one, taken back along the line for as long as the
// sound rises at each earlier beat (within 15 ms): beats aubio needed to lock
// on are kept, and music before the first beat (a chord held from the start)
// does not move it.
//
// aubio is loaded when beats are first asked for (sound/AubioCalls.h);
// without it the verdict is NoLibrary, with the loader's reason.
#pragma once

#include <string>
#include <vector>

namespace BeatFinder {

inline constexpr int kRate = 11025;
inline constexpr int kMinBeats = 8;
inline constexpr double kMinSteadyShare = 0.8;
inline constexpr double kMaxDeviation = 0.06;
inline constexpr int kMaxSkipped = 3;
inline constexpr double kMinConfidence = 0.5;

struct Result {
  enum class Verdict { Steady, TooFewBeats, Unsteady, Silent, NoLibrary };
  Verdict verdict = Verdict::Silent;
  double bpm = 0;          // when Steady
  int firstBeatMs = 0;     // when Steady
  int beats = 0;           // how many beats aubio reported
  double steadyShare = 0;  // the share of intervals within kMaxDeviation of the median
  double confidence = 0;   // the median of aubio's confidence at the beats
  std::string missing;     // when NoLibrary: why aubio could not be loaded
  bool Steady() const { return verdict == Verdict::Steady; }
};

// `samples` at kRate Hz; `startMs` is the media time of the first one.
Result Find(const std::vector<float>& samples, int startMs = 0);

}  // namespace BeatFinder
