// The time axis on screen: how many ms one pixel covers, the time at the
// left edge, the bounds of zooming and scrolling, and the spacing of the
// ruler's marks. No widgets.
#pragma once

#include <QString>
#include <QtGlobal>

// Full zoom-in: one pixel a millisecond, 20 px for each 20 ms step of a
// block's edge.
inline constexpr double kMinMsPerPx = 1.0;
// Each zoom step in or out scales by this much.
inline constexpr double kZoomStep = 1.25;
// A timeline is at least this long, so that an empty one still has an axis.
inline constexpr qint64 kMinContentMs = 10000;

// A time as the operator reads it: seconds with two decimals.
inline QString SecondsText(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 2); }

struct TimelineScale {
  double msPerPx = 10;
  double leftMs = 0;

  double X(double ms) const { return (ms - leftMs) / msPerPx; }
  double Ms(double x) const { return leftMs + x * msPerPx; }
  double RightMs(int widthPx) const { return Ms(widthPx); }
};

// Full zoom-out: the whole content in the width (never closer than full zoom-in).
double MaxMsPerPx(qint64 contentMs, int widthPx);
// The scale zoomed by `steps` (positive: in) around the pixel `anchorX`,
// which keeps showing the same time; then held within the zoom bounds and
// scrolled within the content.
TimelineScale Zoomed(const TimelineScale& s, double steps, double anchorX, qint64 contentMs, int widthPx);
// The left edge held within 0 .. the content's end less the width.
TimelineScale Clamped(TimelineScale s, qint64 contentMs, int widthPx);
// The spacing of the ruler's labelled marks: the smallest of 10 ms, 20, 50,
// 100, 200, 500 ms, 1, 2, 5, 10, 15, 30 s, 1, 2, 5, 10, 30 min, 1 h that is
// at least `minPx` wide.
qint64 RulerStepMs(double msPerPx, int minPx);
