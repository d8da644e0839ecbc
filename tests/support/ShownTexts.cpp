/*
 * Walks a widget tree, collects its non-empty texts with a label saying where each was found, and
 * can narrow them to those with CJK characters. Widgets are read according to their type, item
 * views through their models, and actions in a separate pass. The filter cuts the label off again
 * at the first colon and space, so the joining and the cutting must change together.
 */
#include "support/ShownTexts.h"

#include "support/CaptionFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

bool HasChinese(const QString& text) {
  for (const QChar c : text) {
    const ushort u = c.unicode();
    // In order: CJK punctuation, ideographs with their extension A, compatibility ideographs, and
    // full-width and half-width forms. Kana, from 0x3040, fall between the first two ranges and do
    // not count.
    if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
        (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

namespace {
void Add(QStringList& out, const QString& where, const QString& text) {
  if (!text.isEmpty()) out << where + QStringLiteral(": ") + text;
}

// Asks for rows and indexes without a parent, so of a tree model only the top level is read.
void AddModel(QStringList& out, const QString& where, const QAbstractItemModel* m) {
  if (!m) return;
  for (int c = 0; c < m->columnCount(); ++c) Add(out, where, m->headerData(c, Qt::Horizontal).toString());
  for (int r = 0; r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c) {
      const QModelIndex i = m->index(r, c);
      Add(out, where, m->data(i).toString());
      Add(out, where, m->data(i, Qt::ToolTipRole).toString());
    }
}
}  // namespace

QStringList ShownTexts(QWidget* root) {
  QStringList out;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren returns descendants only, so the root is added by hand.
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    const QString where = Describe(w, QString()).trimmed();
    if (w->isWindow()) Add(out, where, w->windowTitle());
    Add(out, where, w->toolTip());
    Add(out, where, w->whatsThis());
    Add(out, where, w->accessibleName());
    Add(out, where, w->accessibleDescription());
    if (auto* l = qobject_cast<QLabel*>(w)) Add(out, where, l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) Add(out, where, b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) Add(out, where, g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) Add(out, where, e->placeholderText());
    if (auto* m = qobject_cast<QMenu*>(w)) Add(out, where, m->title());
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) AddModel(out, where, v->model());
  }
  for (QAction* a : root->findChildren<QAction*>()) {
    if (a->isSeparator()) continue;
    // An action without data gives 0 here and is labelled "action 0".
    const QString where = QStringLiteral("action ") + QString::number(a->data().toInt());
    Add(out, where, a->text());
    // Qt derives a missing tooltip from the action's text, so one caption can be listed twice.
    Add(out, where, a->toolTip());
    Add(out, where, a->statusTip());
  }
  return out;
}

QStringList ChineseShown(QWidget* root, const QStringList& bilingual) {
  QStringList found;
  for (const QString& t : ShownTexts(root)) {
    // Keeps everything after the first separator: "action 5: Open: now" becomes "Open: now". A
    // label must therefore not contain a colon and space itself.
    const QString text = t.section(QStringLiteral(": "), 1);
    if (HasChinese(text) && !bilingual.contains(text)) found << t;
  }
  return found;
}
