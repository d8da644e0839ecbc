#include "timeline/ColumnStrokes.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

// The runs are set straight into the pixels of one image covering them all,
// which is then drawn at once: one blend instead of a fill per column.
void FillColumns(QPainter& p, const std::vector<QLineF>& lines, const QColor& colour) {
  if (lines.empty()) return;
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  for (const QLineF& l : lines) {
    const int x = int(std::floor(l.x1()));
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, int(std::floor(std::min(l.y1(), l.y2()))));
    bottom = std::max(bottom, int(std::floor(std::max(l.y1(), l.y2()))));
  }
  QImage runs(right - left + 1, bottom - top + 1, QImage::Format_ARGB32_Premultiplied);
  runs.fill(Qt::transparent);
  const QRgb pixel = qPremultiply(colour.rgba());
  const qsizetype stride = runs.bytesPerLine() / qsizetype(sizeof(QRgb));
  QRgb* bits = reinterpret_cast<QRgb*>(runs.bits());
  for (const QLineF& l : lines) {
    const int x = int(std::floor(l.x1())) - left;
    const int y0 = int(std::floor(std::min(l.y1(), l.y2()))) - top;
    const int y1 = int(std::floor(std::max(l.y1(), l.y2()))) - top;
    for (int y = y0; y <= y1; ++y) bits[y * stride + x] = pixel;
  }
  p.drawImage(QPoint(left, top), runs);
}
