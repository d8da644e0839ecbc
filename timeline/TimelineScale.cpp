/*
 * Stateless arithmetic for the time axis. Zooming builds a new scale from the old one and ends in
 * the same clamping that plain scrolling goes through.
 */
#include "timeline/TimelineScale.h"

#include <algorithm>
#include <cmath>
#include <iterator>

double MaxMsPerPx(qint64 contentMs, int widthPx) {
  return std::max(kMinMsPerPx, double(std::max(contentMs, kMinContentMs)) / double(std::max(widthPx, 1)));
}

TimelineScale Clamped(TimelineScale s, qint64 contentMs, int widthPx) {
  s.msPerPx = std::clamp(s.msPerPx, kMinMsPerPx, MaxMsPerPx(contentMs, widthPx));
  // Needs msPerPx already clamped. Content narrower than the lane gives 0, so it stays at the left
  // edge.
  const double maxLeft = std::max(0.0, double(std::max(contentMs, kMinContentMs)) - widthPx * s.msPerPx);
  s.leftMs = std::clamp(s.leftMs, 0.0, maxLeft);
  return s;
}

TimelineScale Zoomed(const TimelineScale& s, double steps, double anchorX, qint64 contentMs, int widthPx) {
  const double anchorMs = s.Ms(anchorX);
  TimelineScale z = s;
  z.msPerPx = std::clamp(s.msPerPx / std::pow(kZoomStep, steps), kMinMsPerPx, MaxMsPerPx(contentMs, widthPx));
  z.leftMs = anchorMs - anchorX * z.msPerPx;
  return Clamped(z, contentMs, widthPx);
}

qint64 RulerStepMs(double msPerPx, int minPx) {
  static const qint64 steps[] = {10,    20,    50,     100,    200,    500,     1000,    2000,   5000, 10000,
                                 15000, 30000, 60000, 120000, 300000, 600000, 1800000, 3600000};
  for (qint64 s : steps)
    if (double(s) / msPerPx >= minPx) return s;
  // Beyond the table, whole hours: 60 px at 100000 ms each need 6000000 ms, which rounds up to 2
  // h.
  return steps[std::size(steps) - 1] * qint64(std::ceil(minPx * msPerPx / double(steps[std::size(steps) - 1])));
}
