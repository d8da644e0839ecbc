/*
 * Offers the eases as a checkable menu and shows a row's ease as a drawn curve and as words. A
 * choice in the menu goes to the view's SetEase, for the whole selection or for one block; the
 * drawing and the words only read the row they are given. A Linear row gets neither mark nor
 * words, and an eased row that is coarse gets a hatch and its largest error as well.
 */
#include "timeline/EaseMenu.h"

#include "res/StringsEase.h"
#include "timeline/TimelineView.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <memory>

namespace {

const QColor kGlyph(0xFF, 0xFF, 0xFF, 220);
const QColor kCoarse(0xB7, 0x1C, 0x1C);  // the mark colour of moves the board cannot make
constexpr int kGlyphW = 12, kGlyphH = 8;

QString ErrorText(double steps) { return QString::number(steps, 'f', 1); }

}  // namespace

// Clamped, so a value outside the enum gets the nearest name instead of reading past the table.
QString EaseName(Ease ease) { return Str::T(Str::kEaseNames[std::clamp(int(ease), 0, kEaseCount - 1)]); }

QMenu* MakeEaseMenu(QWidget* parent, CTimelineView* view, int line) {
  auto* menu = new QMenu(Str::T(Str::kEaseMenuTitle), parent);
  menu->setAccessibleName(Str::T(Str::kEaseMenuName));
  const CTimelineBlocks& b = view->Blocks();
  // A line out of range gives a menu without actions, which ShowEaseMenu takes as nothing to open.
  if (line < 0 || line >= b.Count()) return menu;
  std::vector<int> lines = view->SelectedLines();
  if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines = {line};
  auto* group = new QActionGroup(menu);
  for (int e = 0; e < kEaseCount; ++e) {
    QAction* a = menu->addAction(EaseName(Ease(e)));
    a->setCheckable(true);
    a->setChecked(b.Row(line).ease == Ease(e));
    group->addAction(a);
    // The lines are captured by value, so the choice acts on the selection as it was when the menu
    // was made.
    QObject::connect(a, &QAction::triggered, view, [view, lines, e] { view->SetEase(lines, Ease(e)); });
  }
  return menu;
}

void ShowEaseMenu(QWidget* parent, CTimelineView* view, int line, const QPoint& globalPos) {
  std::unique_ptr<QMenu> menu(MakeEaseMenu(parent, view, line));
  if (!menu->actions().isEmpty()) menu->exec(globalPos);
}

void DrawEaseMark(QPainter& p, const QRectF& block, const TimelineRow& row) {
  if (row.ease == Ease::Linear) return;
  p.save();
  if (row.coarse) {
    // A hatch along the foot of the block, in the mark colour.
    const QRectF foot = block.adjusted(1, block.height() - 7, -1, -1);
    p.fillRect(foot, QBrush(kCoarse, Qt::SolidPattern));
    p.fillRect(foot, QBrush(Qt::white, Qt::BDiagPattern));
  }
  // The 12 by 8 glyph keeps 3 pixels free on each side, so it needs a block of at least 18 by 14.
  if (block.width() >= kGlyphW + 6 && block.height() >= kGlyphH + 6) {
    const QRectF g(block.right() - kGlyphW - 3, block.top() + 3, kGlyphW, kGlyphH);
    QPainterPath path;
    for (int n = 0; n <= 12; ++n) {
      const double x = n / 12.0;
      // Pixel y grows downwards, so the eased share is taken off the bottom: 0 lies on the glyph's
      // foot, 1 at its top.
      const QPointF pt(g.left() + x * g.width(), g.bottom() - EaseAt(row.ease, x) * g.height());
      if (n == 0) path.moveTo(pt);
      else path.lineTo(pt);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGlyph, 1.5));
    p.drawPath(path);
  }
  p.restore();
}

QString EaseTip(const TimelineRow& row) {
  if (row.ease == Ease::Linear) return {};
  QString tip = Str::T(Str::kEaseTip).arg(EaseName(row.ease));
  if (row.coarse) tip += Str::T(Str::kEaseCoarseTip).arg(ErrorText(row.largestError));
  return tip;
}

QString EaseInfo(const TimelineRow& row) {
  if (row.ease == Ease::Linear) return {};
  QString info = Str::T(Str::kEaseInfo).arg(EaseName(row.ease));
  if (row.coarse) info += Str::T(Str::kEaseCoarseInfo).arg(ErrorText(row.largestError));
  return info;
}
