// A path proposed for one channel, drawn over that channel's lane in the
// channel lanes (dashed, in a colour of its own) until it is taken away: a
// tool shows what it would write before anything is written. The lanes show
// the channel's lane meanwhile even when the operator has hidden it, without
// changing the lanes' kept settings.
#pragma once

#include "timeline/ChannelPath.h"

#include <QColor>
#include <functional>
#include <vector>

class QPainter;
struct TimelineScale;

struct LanePreview {
  int channel = -1;               // 0..15, -1 for none
  std::vector<PathSegment> path;  // on the lanes' time axis
  bool Shown() const { return channel >= 0; }
};

inline const QColor kLanePreviewColour(0xE0, 0x6C, 0x00);

// Draws `preview.path` within [0, width) pixels of the scale; `y` gives the
// lane pixel of a position of the channel.
void DrawLanePreview(QPainter& p, const LanePreview& preview, const TimelineScale& s, int width,
                     const std::function<double(double)>& y);
