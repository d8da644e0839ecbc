// Strokes one pixel wide, one per pixel column, as a lane draws many rows
// that fall within one column when zoomed out: each a vertical run of pixels
// filled as a rectangle, which the raster painter fills far faster than it
// strokes as many lines.
#pragma once

#include <QColor>
#include <QLineF>
#include <vector>

class QPainter;

// Fills, for each line (vertical, at x = column + 0.5, from y1 to y2), the
// pixels of its column from the row of y1 to the row of y2, in `colour`.
void FillColumns(QPainter& p, const std::vector<QLineF>& lines, const QColor& colour);
