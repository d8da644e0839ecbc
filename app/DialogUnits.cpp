#include "app/DialogUnits.h"

#include "app/Captions.h"
#include "app/NotifySlider.h"
#include "app/SliderTicks.h"
#include "res/Strings.h"
#include "sequence/RecordList.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QFont DialogFont(const DialogTemplate& t) {
  QFont f(QString::fromUtf8(t.fontFace));
  // SimSun is rarely installed here; these carry the same characters.
  f.setFamilies({QString::fromUtf8(t.fontFace), QStringLiteral("SimSun"),
                 QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
  f.setPointSize(t.pointSize);
  return f;
}

DialogBaseUnits BaseUnitsFor(const QFont& font) {
  const QFontMetrics fm(font);
  // The average width of the 52 Latin letters, rounded, as dialogs measure it.
  const int w = fm.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogBaseUnits b;
  b.cx = (w / 26 + 1) / 2;
  b.cy = QFontInfo(font).pixelSize();
  if (b.cx <= 0) b.cx = 6;
  if (b.cy <= 0) b.cy = 12;
  return b;
}

QRect DluToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy) {
  auto mx = [&](int u) { return (u * base.cx + 2) / 4; };
  auto my = [&](int u) { return (u * base.cy + 4) / 8; };
  const int left = mx(x), top = my(y);
  return QRect(left, top, mx(x + cx) - left, my(y + cy) - top);
}

namespace {
// A plain label's rectangle in its template, in pixels of its parent.
constexpr char kTemplateRectProperty[] = "pelmoraTemplateRect";

bool Contains(const CtlTemplate& g, const CtlTemplate& c) {
  return c.x >= g.x && c.y >= g.y && c.x + c.cx <= g.x + g.cx + 2 && c.y + c.cy <= g.y + g.cy + 2;
}
}  // namespace

std::map<int, QWidget*> BuildTemplateControls(QWidget* client, const DialogTemplate& t,
                                              const DialogBaseUnits& base) {
  std::map<int, QWidget*> byId;
  std::vector<std::pair<const CtlTemplate*, QGroupBox*>> groups;
  for (const CtlTemplate& c : t.controls) {
    if (c.kind == CtlKind::Serial) continue;
    // Captions are texts in the language of the run; a label that shows a
    // value (it has an id) gets its template caption only until the value
    // comes, and keeps no source, so that a change of language leaves the
    // value alone.
    const QString caption = c.caption && *c.caption ? Str::T(c.caption) : QString();
    const bool keepsCaption = c.kind == CtlKind::Group || c.kind == CtlKind::Button ||
                              c.kind == CtlKind::DefButton || (c.kind == CtlKind::Label && c.id == IDC_STATIC);
    // The frame that holds the control, if any.
    QWidget* parent = client;
    QPoint origin(0, 0);
    if (c.kind != CtlKind::Group) {
      for (auto& [gt, gw] : groups)
        if (Contains(*gt, c)) {
          parent = gw;
          origin = DluToPixels(base, gt->x, gt->y, 0, 0).topLeft();
          break;
        }
    }
    const QRect r = DluToPixels(base, c.x, c.y, c.cx, c.cy).translated(-origin);
    QWidget* w = nullptr;
    switch (c.kind) {
      case CtlKind::Group: {
        auto* g = new QGroupBox(caption, parent);
        groups.push_back({&c, g});
        w = g;
        break;
      }
      case CtlKind::Label: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);  // names, paths and values show as written
        l->setText(caption);
        w = l;
        break;
      }
      case CtlKind::LabelSunken: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setText(caption);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setWordWrap(true);  // a long name takes a second line, as the frame allows
        w = l;
        break;
      }
      case CtlKind::Edit:
        w = new QLineEdit(parent);
        break;
      case CtlKind::Button:
      case CtlKind::DefButton: {
        auto* b = new QPushButton(caption, parent);
        b->setAutoDefault(true);
        if (c.kind == CtlKind::DefButton) b->setDefault(true);
        w = b;
        break;
      }
      case CtlKind::SliderV: {
        auto* s = new CNotifySlider(Qt::Vertical, parent);
        s->setInvertedAppearance(true);  // the lower limit at the top
        s->setInvertedControls(true);
        s->setTickPosition(QSlider::TicksLeft);
        s->SetAutoTickGap(kMinTickGapPx);  // every step while they stand that far apart
        w = s;
        break;
      }
      case CtlKind::SliderH: {
        auto* s = new CNotifySlider(Qt::Horizontal, parent);
        s->setTickPosition(QSlider::NoTicks);
        w = s;
        break;
      }
      case CtlKind::ListView:
        w = new CRecordList(parent);
        break;
      case CtlKind::ListBox:
        w = new QListWidget(parent);
        break;
      case CtlKind::ComboEdit: {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);  // typed text is read, not kept as an item
        w = box;
        break;
      }
      case CtlKind::Serial:
        break;
    }
    if (!w) continue;
    if (keepsCaption && !caption.isEmpty()) SetCaption(w, c.caption);
    if (c.kind == CtlKind::Label) {
      w->setProperty(kTemplateRectProperty, r);
      FitTemplateLabel(static_cast<QLabel*>(w));
    } else {
      w->setGeometry(r);
    }
    if (c.accessibleName) SetCaption(w, c.accessibleName, CaptionRole::AccessibleName);
    if (c.toolTip) SetCaption(w, c.toolTip, CaptionRole::ToolTip);
    if (c.kind == CtlKind::Edit || c.kind == CtlKind::SliderV || c.kind == CtlKind::SliderH ||
        c.kind == CtlKind::ListView || c.kind == CtlKind::ListBox || c.kind == CtlKind::Button ||
        c.kind == CtlKind::DefButton || c.kind == CtlKind::ComboEdit)
      w->setFocusPolicy(Qt::StrongFocus);
    if (c.id != IDC_STATIC) {
      w->setObjectName(QStringLiteral("IDC_%1").arg(c.id));
      w->setProperty("controlId", c.id);
      byId[c.id] = w;
    }
  }
  return byId;
}

void FitTemplateLabel(QLabel* label) {
  const QVariant kept = label->property(kTemplateRectProperty);
  if (!kept.isValid()) return;
  QRect g = kept.toRect();
  // Plain text keeps its place but is never cut short by a wider font's
  // rectangle, nor by a longer caption in another language; a value shown
  // later gets the line's height too.
  if (!label->text().isEmpty()) g.setWidth(qMax(g.width(), label->sizeHint().width()));
  const int line = QFontMetrics(label->font()).height();
  if (g.height() < line) {
    g.adjust(0, -(line - g.height()) / 2, 0, 0);
    g.setHeight(line);
    // Inside a frame, the title's line stays clear.
    if (qobject_cast<QGroupBox*>(label->parentWidget()) && g.top() < line) g.moveTop(line);
  }
  label->setGeometry(g);
}

void FitTemplateLabels(QWidget* root) {
  for (QLabel* l : root->findChildren<QLabel*>())
    if (!CaptionSource(l).isEmpty()) FitTemplateLabel(l);
}
