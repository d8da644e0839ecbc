/*
 * Draws the solved figure in two square views and, for the widget, maps mouse points back into
 * figure units. The setters store skeleton, ranges, positions and picked limb and ask for a
 * repaint; painting, Image and Places each solve the figure afresh from that state, so they agree.
 * ToFigure and FromFigure repeat the layout arithmetic of DrawFigure, and the three must change
 * together or picks will miss what is drawn. In edit mode a left press opens a drag that lasts
 * until the left button is released.
 */
#include "preview/FigureView.h"

#include "res/StringsPreview.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// -1 the figure's right (x < 0 where its chain leaves the root), +1 its left, 0 the middle.
int SideOf(const Skeleton& s, size_t i) {
  // Climbs to the ancestor attached to the root and takes the sign of its x, so a whole arm or leg
  // has one side whatever the x of its lower limbs.
  const QString root = RootName();
  // The count bounds the climb: parents that form a loop end it with 0, the middle.
  for (int guard = 0; guard <= int(s.limbs.size()); ++guard) {
    const Limb& l = s.limbs[i];
    if (l.parent == root) return l.x < 0 ? -1 : l.x > 0 ? +1 : 0;
    const int p = s.IndexOf(l.parent);
    if (p < 0) return 0;
    i = size_t(p);
  }
  return 0;
}

QColor ColourOf(int side) {
  return side < 0 ? FigureColours::Right() : side > 0 ? FigureColours::Left() : FigureColours::Middle();
}

void DrawLimb(QPainter& p, const QPointF& from, const QPointF& to, const QColor& c) {
  p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(to, 3, 3);
}

}  // namespace

void DrawFigure(QPainter& p, const QRect& area, const Skeleton& s, const std::vector<LimbPlace>& places, int picked,
                const QString& frontCaption, const QString& sideCaption) {
  const int side = std::min(area.width() / 2, area.height());
  // Pixels per figure unit: an area of 360 x 220 gives side 180 and scale 1, with the front view's
  // root at (90, 110).
  const double scale = side / kViewUnits;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int view = 0; view < 2; ++view) {
    const QRect half(area.left() + view * (area.width() / 2), area.top(), area.width() / 2, area.height());
    const QRect square(half.left() + (half.width() - side) / 2, half.top() + (half.height() - side) / 2, side, side);
    const QPointF root(square.left() + side / 2.0, square.top() + side / 2.0);
    // Screen y grows downward and the figure's upward, hence the minus.
    auto map = [&](const QPointF& f) { return QPointF(root.x() + f.x() * scale, root.y() - f.y() * scale); };
    p.setPen(QColor(200, 200, 200));
    p.setBrush(Qt::NoBrush);
    // The half pixel puts the thin border on pixel centres, so antialiasing does not smear it over
    // two.
    p.drawRect(QRectF(square).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QColor(60, 60, 60));
    p.drawText(square.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, view == 0 ? frontCaption : sideCaption);
    // The side view: the left side behind, the right side in front.
    for (int pass = 0; pass < 3; ++pass) {
      for (size_t i = 0; i < s.limbs.size() && i < places.size(); ++i) {
        const int limbSide = SideOf(s, i);
        // In the front view every limb has order 1, so all are drawn in the middle pass in list
        // order.
        const int order = view == 0 ? 1 : limbSide > 0 ? 0 : limbSide == 0 ? 1 : 2;
        if (order != pass) continue;
        const LimbPlace& l = places[i];
        const bool isPicked = int(i) == picked;
        // Picking changes only the colour; the limb keeps its place in the drawing order and may
        // be partly covered.
        const QColor c = isPicked ? FigureColours::Picked() : ColourOf(limbSide);
        if (view == 0) DrawLimb(p, map(l.frontFrom), map(l.frontTo), c);
        else DrawLimb(p, map(l.sideFrom), map(l.sideTo), c);
      }
    }
  }
  p.restore();
}

QImage RenderFigure(const QSize& size, const Skeleton& s, const std::vector<LimbPlace>& places, int picked,
                    const QString& frontCaption, const QString& sideCaption) {
  QImage image(size, QImage::Format_RGB32);
  // A new QImage has undefined pixels, and DrawFigure paints no background.
  image.fill(Qt::white);
  QPainter p(&image);
  DrawFigure(p, image.rect(), s, places, picked, frontCaption, sideCaption);
  return image;
}

CFigureView::CFigureView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CFigureView::SetFigure(const Skeleton& s, const ChannelRanges& ranges) {
  m_skeleton = s;
  m_ranges = ranges;
  update();
}

void CFigureView::SetPositions(const Positions& pose) {
  // Unchanged positions cost no repaint, so this may be called on every tick.
  if (pose == m_pose) return;
  m_pose = pose;
  update();
}

void CFigureView::SetPicked(int limb) {
  if (limb == m_picked) return;
  m_picked = limb;
  update();
}

std::vector<LimbPlace> CFigureView::Places() const { return SolveFigure(m_skeleton, m_pose, m_ranges); }

bool CFigureView::ToFigure(const QPointF& at, int* view, QPointF* figure) const {
  const int side = std::min(width() / 2, height());
  // A widget without room would give a scale of 0 to divide by; view and figure are then left
  // unset.
  if (side <= 0) return false;
  // The half decides the view, even for points outside its square. At 360 x 220 the pixel (280,
  // 60) is in the side view, whose root is at (270, 110), and gives (10, 50).
  const int v = at.x() < width() / 2 ? 0 : 1;
  const QPointF root = FromFigure(v, QPointF());
  const double scale = side / kViewUnits;
  *view = v;
  *figure = QPointF((at.x() - root.x()) / scale, (root.y() - at.y()) / scale);
  return true;
}

QPointF CFigureView::FromFigure(int view, const QPointF& f) const {
  const int side = std::min(width() / 2, height());
  const int half = width() / 2;
  const double scale = side / kViewUnits;
  // The integer divisions match those in DrawFigure, so odd sizes round to the same root.
  const QPointF root(view * half + (half - side) / 2 + side / 2.0, (height() - side) / 2 + side / 2.0);
  return QPointF(root.x() + f.x() * scale, root.y() - f.y() * scale);
}

void CFigureView::mousePressEvent(QMouseEvent* e) {
  int view = 0;
  QPointF f;
  if (!editing || e->button() != Qt::LeftButton || !ToFigure(e->position(), &view, &f)) return QWidget::mousePressEvent(e);
  // A value of 0 or more marks a drag as running; the move and release handlers go by it.
  m_dragView = view;
  emit Pressed(view, f, e->modifiers());
}

void CFigureView::mouseMoveEvent(QMouseEvent* e) {
  int view = 0;
  QPointF f;
  // ToFigure only checks here that the widget has room; its view and point are not used.
  if (m_dragView < 0 || !ToFigure(e->position(), &view, &f)) return QWidget::mouseMoveEvent(e);
  // Still in the view the drag began in, its own axes.
  const double scale = std::min(width() / 2, height()) / kViewUnits;
  // Measured from the first view's root, a drag begun in the front view of a 360 x 220 widget and
  // now at pixel (200, 110) reports (110, 0), although that pixel lies in the side half.
  const QPointF root = FromFigure(m_dragView, QPointF());
  emit Dragged(m_dragView, QPointF((e->position().x() - root.x()) / scale, (root.y() - e->position().y()) / scale),
               e->modifiers());
}

void CFigureView::mouseReleaseEvent(QMouseEvent* e) {
  if (m_dragView < 0 || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  // Cleared before the signal, so the drag is already over for whatever Released calls.
  m_dragView = -1;
  emit Released();
}

// Solves and draws off screen at the widget's current size, without the focus frame that
// paintEvent adds.
QImage CFigureView::Image() const {
  return RenderFigure(size(), m_skeleton, SolveFigure(m_skeleton, m_pose, m_ranges), m_picked, Str::T(Str::kPreviewFront),
                      Str::T(Str::kPreviewSide));
}

void CFigureView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  DrawFigure(p, rect(), m_skeleton, SolveFigure(m_skeleton, m_pose, m_ranges), m_picked, Str::T(Str::kPreviewFront),
             Str::T(Str::kPreviewSide));
  if (hasFocus()) {
    p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
    // A one pixel pen draws a rectangle's right and bottom edges just outside it, so it is made
    // one smaller to stay visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
