/*
 * Works out a slider's tick interval in 64-bit integer arithmetic, settling degenerate inputs
 * before it searches the series.
 */
#include "app/SliderTicks.h"

#include <cstdint>

int TickIntervalFor(int64_t span, int pixels, int minGap) {
  constexpr int64_t kMax = INT32_MAX;
  if (span <= 0) return 1;
  if (pixels <= 0) return int(span < kMax ? span : kMax);
  if (minGap < 1) minGap = 1;
  if (minGap > (1 << 20)) minGap = 1 << 20;  // keeps span * minGap below 2^52
  const int64_t need = span * minGap;
  // n runs 1, 2, 5, 10, 20, 50, ...: the first with n * pixels >= need.
  static const int kMantissa[3] = {1, 2, 5};
  // With span 250, 200 pixels and gap 4, need is 1000: n = 1 and 2 give 200 and 400, n = 5 gives
  // 1000 and is returned.
  for (int64_t decade = 1; decade <= kMax; decade *= 10)
    for (int m : kMantissa) {
      const int64_t n = decade * m;
      if (n > kMax) return int(kMax);
      if (n * pixels >= need) return int(n);
    }
  return int(kMax);
}
