// Tick spacing of a slider: a tick at every step when the steps are far
// enough apart, else at every n-th step, n from the series 1, 2, 5, 10, 20,
// 50, ... so that neighbouring ticks stand at least a few pixels apart. A
// paint then draws at most (pixels / minGap + 2) ticks, whatever the range.
#pragma once

#include <cstdint>

// Pixels between neighbouring ticks that a channel slider keeps at least.
inline constexpr int kMinTickGapPx = 4;

// The smallest n of the series with n * pixels >= span * minGap, where `span`
// steps (maximum - minimum, 0 to 2^32 - 1) share `pixels` pixels. At least 1;
// at most INT32_MAX (then a range holds at most three ticks). With no pixels
// to share, one interval covers the whole span.
int TickIntervalFor(int64_t span, int pixels, int minGap = kMinTickGapPx);
