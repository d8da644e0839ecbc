/*
 * Converts timecode text to numbers and numbers to nanoseconds, and recognises a rate from a
 * measured frame length. FrameCount is the shared base: TimecodeNs scales its result to time and
 * FollowsOn compares two of them, so both treat drop-frame numbering alike. No call depends on an
 * earlier one.
 */
#include "sync/LtcTimecode.h"

#include <QRegularExpression>
#include <cmath>

std::optional<Timecode> ParseTimecode(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2}):(\\d{2})[:;.](\\d{2})$"));
  const QRegularExpressionMatch m = form.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  Timecode tc{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
  // Frames up to 29 pass, as the rate is not known here.
  if (tc.hours > 23 || tc.minutes > 59 || tc.seconds > 59 || tc.frames > 29) return std::nullopt;
  return tc;
}

double FramesPerSecond(LtcRate rate) {
  switch (rate) {
    case LtcRate::Fps24: return 24;
    case LtcRate::Fps25: return 25;
    case LtcRate::Fps2997Drop: return 30000.0 / 1001;
    case LtcRate::Fps30: return 30;
  }
  return 25;
}

namespace {
int NominalFps(LtcRate rate) { return rate == LtcRate::Fps24 ? 24 : rate == LtcRate::Fps25 ? 25 : 30; }

// The frame's count from 00:00:00:00 (drop-frame: the numbers skipped are not counted).
qint64 FrameCount(const Timecode& tc, LtcRate rate) {
  const qint64 fps = NominalFps(rate);
  qint64 n = (qint64(tc.hours) * 3600 + tc.minutes * 60 + tc.seconds) * fps + tc.frames;
  if (rate == LtcRate::Fps2997Drop) {
    const qint64 minutes = qint64(tc.hours) * 60 + tc.minutes;
    // 00:01:00:02 is 1802 less 2, so 1800, right after 00:00:59:29 at 1799. Every tenth minute
    // skips nothing, hence minutes / 10.
    n -= 2 * (minutes - minutes / 10);
  }
  return n;
}
}  // namespace

qint64 TimecodeNs(const Timecode& tc, LtcRate rate) {
  const qint64 n = FrameCount(tc, rate);
  // Multiplying first keeps the precision; a day's frames reach about 2.6e18, which fits 64 bits.
  if (rate == LtcRate::Fps2997Drop) return n * 1001 * 1000000000LL / 30000;
  return n * 1000000000LL / NominalFps(rate);
}

std::optional<LtcRate> RateOf(double samplesPerFrame, double sampleRate, bool dropFrame) {
  if (samplesPerFrame <= 0) return std::nullopt;
  const double fps = sampleRate / samplesPerFrame;
  if (dropFrame) return std::abs(fps / (30000.0 / 1001) - 1) < 0.02 ? std::optional(LtcRate::Fps2997Drop) : std::nullopt;
  // 24 and 25 lie about 4 % apart, so their 2 % windows do not overlap; 29.97 without the
  // drop-frame flag comes out as Fps30.
  for (LtcRate r : {LtcRate::Fps24, LtcRate::Fps25, LtcRate::Fps30})
    if (std::abs(fps / FramesPerSecond(r) - 1) < 0.02) return r;
  return std::nullopt;
}

bool FollowsOn(const Timecode& tc, const Timecode& next, LtcRate rate) {
  return FrameCount(next, rate) == FrameCount(tc, rate) + 1;
}
