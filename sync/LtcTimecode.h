// SMPTE timecode as places on a timeline: HH:MM:SS:FF at 24, 25 or 30 frames
// a second, or 29.97 drop-frame (two frame numbers skipped each minute but
// every tenth), and the frame rate told from a signal's frames. Plain C++.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

struct Timecode {
  int hours = 0, minutes = 0, seconds = 0, frames = 0;
};

enum class LtcRate { Fps24, Fps25, Fps2997Drop, Fps30 };

// "HH:MM:SS:FF" (';' before FF also taken); nullopt when it is not one.
std::optional<Timecode> ParseTimecode(const QString& text);
// Where `tc` is on the timeline from 00:00:00:00, ns.
qint64 TimecodeNs(const Timecode& tc, LtcRate rate);
// The rate of frames `samplesPerFrame` long at `sampleRate`, drop-frame as
// the frames say; nullopt when it is none of the four (more than 2 % off).
std::optional<LtcRate> RateOf(double samplesPerFrame, double sampleRate, bool dropFrame);
double FramesPerSecond(LtcRate rate);
// Whether `next` is the frame after `tc` at `rate`.
bool FollowsOn(const Timecode& tc, const Timecode& next, LtcRate rate);
