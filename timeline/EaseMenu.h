// The blocks' side of easing per row: the menu of the five eases (a block's
// context menu, or E on the selected block), the glyph a block shows of its
// ease and the hatch of a row baked coarser, and their words for tooltips
// and readers of the screen.
#pragma once

#include "timeline/TimelineBlocks.h"

#include <QPoint>
#include <QRectF>
#include <QString>

class CTimelineView;
class QMenu;
class QPainter;
class QWidget;

// The menu for block `line`, acting on every selected line when `line` is
// among them, else on `line` alone; the row's ease is checked. The caller
// shows it (exec) and owns it.
QMenu* MakeEaseMenu(QWidget* parent, CTimelineView* view, int line);
// Opens that menu at `globalPos` and returns once it is closed.
void ShowEaseMenu(QWidget* parent, CTimelineView* view, int line, const QPoint& globalPos);
// The glyph of an eased row in the block's top right corner (when the block
// is wide enough), and the hatch along its foot when it is baked coarser.
void DrawEaseMark(QPainter& p, const QRectF& block, const TimelineRow& row);
// "Ease: …" (and the coarse warning) for a block's tooltip; empty for a Linear row.
QString EaseTip(const TimelineRow& row);
// The same for the line under the lanes and the lane's accessible description.
QString EaseInfo(const TimelineRow& row);
QString EaseName(Ease ease);
