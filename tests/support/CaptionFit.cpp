/*
 * Finds the labels, push buttons, group boxes, lists and headers below a root widget, works out
 * where each would draw its text, and collects the texts that do not fit, kind by kind. Labels and
 * buttons share InkFits, which tests the drawn glyphs; group titles are also tested against the
 * controls beside them; lists and headers compare only text width plus margins. Sizes and fonts
 * are read as they stand, so the window must be laid out before the call.
 */
#include "support/CaptionFit.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QVariant>

QString Describe(QWidget* w, const QString& text) {
  const QVariant id = w->property("controlId");
  return (id.isValid() ? QString::number(id.toInt()) : QString::fromLatin1(w->metaObject()->className())) +
         u' ' + text;
}

namespace {
// Whether the ink of `text` (one line, or the lines a word-wrapping label
// makes), placed in `area` with `flags` as the widget draws it, lies wholly
// inside `area`.
bool InkFits(const QFontMetrics& fm, const QRect& area, int flags, const QString& text) {
  const QRect block = fm.boundingRect(area, flags, text);  // line boxes, placed as drawn
  if (block.left() < area.left() || block.right() > area.right()) return false;
  const QRect ink = fm.tightBoundingRect(text);  // relative to the baseline
  // Rounds the block height to the nearest whole number of lines, since it need not be an exact
  // multiple: with a spacing of 16, a height of 46 gives (46 + 8) / 16 = 3.
  const int lines = qMax(1, (block.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
  const int inkTop = block.top() + fm.ascent() + ink.top();
  // The ink extent is that of the whole text, so a descender anywhere counts on the last line: top
  // 0, three lines of 16, ascent 12 and ink bottom 3 give 32 + 12 + 3 = 47.
  const int inkBottom = block.top() + (lines - 1) * fm.lineSpacing() + fm.ascent() + ink.bottom();
  return inkTop >= area.top() && inkBottom <= area.bottom();
}

}  // namespace

QStringList CaptionsCutShort(QWidget* root) {
  QStringList cut;
  for (QLabel* l : root->findChildren<QLabel*>()) {
    if (l->text().isEmpty()) continue;
    int flags = int(l->alignment());
    if (l->wordWrap()) flags |= Qt::TextWordWrap;
    if (l->buddy()) flags |= Qt::TextShowMnemonic;  // "&B" draws as an underlined B
    const QRect area = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    if (!InkFits(l->fontMetrics(), area, flags, l->text())) cut << Describe(l, l->text());
  }
  for (QPushButton* b : root->findChildren<QPushButton*>()) {
    if (b->text().isEmpty()) continue;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    // The features are set first because a style may reserve room for the default-button frame,
    // which shrinks this area.
    const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    if (!InkFits(b->fontMetrics(), area, Qt::AlignCenter | Qt::TextShowMnemonic, b->text()))
      cut << Describe(b, b->text());
  }
  for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.textAlignment = g->alignment();
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const QFontMetrics fm = g->fontMetrics();
    const QRect line = fm.boundingRect(label, Qt::AlignCenter, g->title());
    const int inkBottom = line.top() + fm.ascent() + fm.tightBoundingRect(g->title()).bottom();
    bool whole = line.left() >= 0 && line.right() < g->width();
    // Only direct children, because their geometry is in the group box's own coordinates, as the
    // title's is. A title with ink bottom 14 is cut by an overlapping child whose top is 14, not
    // 15.
    for (QWidget* c : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (c->geometry().left() <= line.right() && c->geometry().right() >= line.left() &&
          c->geometry().top() <= inkBottom)
        whole = false;
    if (!whole) cut << Describe(g, g->title());
  }
  // A list's lines within its visible width, a header's titles within their sections.
  for (QListWidget* list : root->findChildren<QListWidget*>()) {
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (int i = 0; i < list->count(); ++i) {
      const QString text = list->item(i)->text();
      if (list->fontMetrics().horizontalAdvance(text) + margin > list->viewport()->width())
        cut << Describe(list, text);
    }
  }
  for (QHeaderView* h : root->findChildren<QHeaderView*>()) {
    if (!h->model() || h->isHidden()) continue;
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
      const QString text = h->model()->headerData(i, h->orientation()).toString();
      // Hidden sections are skipped, as their size is 0 and would fail any title.
      if (!h->isSectionHidden(i) && h->fontMetrics().horizontalAdvance(text) + margin > h->sectionSize(i))
        cut << Describe(h, text);
    }
  }
  return cut;
}

