// A mouth that speaks with the voice: from the decoded sound of a voice, the
// positions of one channel every 20 ms, moving ahead of the sound by the
// channel's own travel time and the operator's lead.
//
// The steps, each a function of its own so that each can be checked alone:
//   1. the voice band: a 300 Hz high-pass and a 3400 Hz low-pass (two
//      second-order sections each), so that rumble and hiss count for little;
//   2. the band's level every 20 ms, RMS in dBFS (a full-scale sine is -3);
//   3. the gate: it opens when the level reaches the noise floor + 6 dB and
//      closes only once the level has stayed below the noise floor for longer
//      than the hold (hysteresis and hold: no flutter on noise, no closing
//      between syllables);
//   4. the opening while open: the largest (level - floor) / range, 0..1, of
//      the frames within the hold up to this one (so it falls no earlier than
//      the hold after the sound), the range coming from the sensitivity (see
//      RangeDb);
//   5. smoothing: the opening rises at most 1/attack and falls at most
//      1/release per ms (linear, so a closed mouth is closed, exactly), and
//      never faster than the travel time allows (so no row made from it moves
//      faster than the board's fastest coded rate); the mouth thus starts to
//      open the travel time before it is to be open;
//   6. the opening mapped onto closed..open, rounded to whole positions;
//   7. the whole curve moved earlier by the travel time (TravelTimeMs) plus the
//      lead, so that the mouth is open when the sound starts.
// Everything is deterministic: the same samples give the same curve.
#pragma once

#include <vector>

namespace VoiceMouth {

inline constexpr int kFrameMs = 20;
inline constexpr int kSampleRate = 16000;  // what the decoder is asked for
inline constexpr double kGateOpenAboveFloorDb = 6.0;
inline constexpr double kSilenceDb = -120.0;  // the level of a frame of zeros

struct Options {
  int closed = 125;               // position of the shut mouth
  int open = 250;                 // position of the wide open mouth
  double noiseFloorDb = -40.0;    // dBFS in the voice band; below it is silence
  int sensitivity = 50;           // 0..100: how little above the floor opens fully
  int holdMs = 120;               // how long a pause stays open before closing
  int leadMs = 0;                 // extra time ahead of the sound, 0..500
  int attackMs = 0;               // closed to fully open at the fastest (at least the travel time)
  int releaseMs = 0;              // fully open to closed at the fastest (at least the travel time)
};

// Positions every 20 ms, the first at startMs (media time, may be below 0
// when the curve leads the sound's first moment).
struct Curve {
  int startMs = 0;
  std::vector<int> positions;
  bool operator==(const Curve& o) const { return startMs == o.startMs && positions == o.positions; }
};

// The dB above the noise floor at which the mouth is fully open:
// 42 dB at sensitivity 0, 24 at 50, 6 at 100.
double RangeDb(int sensitivity);

// The time the board takes to move the channel from closed to open: the
// shortest step time whose rate stays within the fastest coded rate (400
// positions per second, link/RateCode.h), at least a row's 120 ms, in whole
// 20 ms units.
int TravelTimeMs(int closed, int open);

// Step 1: the voice band of mono samples at `rate` Hz (-1..1).
std::vector<float> VoiceBand(const std::vector<float>& samples, int rate);
// Step 2: the level of each whole or last partial 20 ms frame, dBFS.
std::vector<double> FrameLevels(const std::vector<float>& band, int rate);
// Steps 3 to 5: the opening 0..1 of each frame.
std::vector<double> Openings(const std::vector<double>& levels, const Options& o);
// Step 5 alone: targets 0..1 followed at the attack and release rates.
std::vector<double> Smooth(const std::vector<double>& targets, const Options& o);
// Step 6 and 7, given the openings whose first frame is at media time
// `soundStartMs`.
Curve CurveOf(const std::vector<double>& openings, int soundStartMs, const Options& o);

// The whole: samples at `rate` Hz starting at media time soundStartMs.
Curve Analyse(const std::vector<float>& samples, int rate, int soundStartMs, const Options& o);

}  // namespace VoiceMouth
