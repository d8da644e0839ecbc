#include "timeline/LanePreview.h"

#include "timeline/TimelineScale.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

// Each segment: from where the channel stands toward its target until it
// arrives, then level to the segment's end. Segments narrower than a pixel
// add only their corner points, so a long pass costs about a point a pixel.
void DrawLanePreview(QPainter& p, const LanePreview& preview, const TimelineScale& s, int width,
                     const std::function<double(double)>& y) {
  const std::vector<PathSegment>& path = preview.path;
  auto it = std::lower_bound(path.begin(), path.end(), s.leftMs,
                             [](const PathSegment& seg, double t) { return double(seg.endMs) <= t; });
  QPolygonF line;
  double lastX = -1e9;
  for (; it != path.end(); ++it) {
    const double x0 = s.X(double(it->startMs)), x1 = s.X(double(it->endMs));
    if (x0 >= width) break;
    const bool arrives = it->arriveMs <= double(it->endMs);
    const double xa = s.X(std::min(it->arriveMs, double(it->endMs)));
    if (line.isEmpty()) line << QPointF(x0, y(it->from));
    if (x1 - lastX >= 1 || std::next(it) == path.end()) {
      line << QPointF(xa, y(arrives ? double(it->target) : it->endAt)) << QPointF(x1, y(it->endAt));
      lastX = x1;
    }
  }
  if (line.size() < 2) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(kLanePreviewColour, 2, Qt::DashLine);
  p.setPen(pen);
  p.drawPolyline(line);
  p.restore();
}
