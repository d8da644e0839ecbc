/*
 * Puts translated text on Qt objects and leaves on them what is needed to build it again.
 * SetCaption stores source and arguments as one dynamic property per role, then translates and
 * applies. RetranslateCaptions reads those properties back through a window's tree and repeats the
 * last two steps. The objects hold this state themselves, so it goes when they do.
 */
#include "app/Captions.h"

#include "res/Strings.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace {
// Equals the number of CaptionRole values. A role's integer value indexes the names below, so both
// must keep the same order.
constexpr int kRoles = 5;

const char* PropertyName(CaptionRole role) {
  static const char* const names[kRoles] = {"pelmoraCaptionText", "pelmoraCaptionTitle", "pelmoraCaptionTip",
                                            "pelmoraCaptionName", "pelmoraCaptionDescription"};
  return names[int(role)];
}

void Apply(QObject* target, CaptionRole role, const QString& text) {
  auto* w = qobject_cast<QWidget*>(target);
  switch (role) {
    case CaptionRole::Text:
      if (auto* g = qobject_cast<QGroupBox*>(target)) g->setTitle(text);
      else if (auto* b = qobject_cast<QAbstractButton*>(target)) b->setText(text);
      else if (auto* l = qobject_cast<QLabel*>(target)) l->setText(text);
      else if (auto* m = qobject_cast<QMenu*>(target)) m->setTitle(text);
      else if (auto* a = qobject_cast<QAction*>(target)) a->setText(text);
      break;
    case CaptionRole::WindowTitle:
      if (w) w->setWindowTitle(text);
      break;
    case CaptionRole::ToolTip:
      if (w) w->setToolTip(text);
      else if (auto* a = qobject_cast<QAction*>(target)) a->setToolTip(text);
      break;
    case CaptionRole::AccessibleName:
      if (w) w->setAccessibleName(text);
      break;
    case CaptionRole::AccessibleDescription:
      if (w) w->setAccessibleDescription(text);
      break;
  }
}

// Each arg() fills the lowest-numbered marker left: "%1 / %2" with "3" and "8" becomes "3 / %2",
// then "3 / 8".
QString Translate(const QByteArray& source, const QStringList& args) {
  QString text = Str::T(source.constData());
  for (const QString& a : args) text = text.arg(a);
  return text;
}
}  // namespace

void SetCaption(QObject* target, const char* source, CaptionRole role, const QStringList& args) {
  if (!target || !source) return;
  const QByteArray kept(source);
  // The arguments go in as a single element, so the list has size 2 even without arguments;
  // RetranslateCaptions skips a list of another size.
  target->setProperty(PropertyName(role), QVariantList{kept, args});
  Apply(target, role, Translate(kept, args));
}

void ForgetCaption(QObject* target, CaptionRole role) {
  // An invalid QVariant removes the dynamic property; the text on show stays.
  if (target) target->setProperty(PropertyName(role), QVariant());
}

QByteArray CaptionSource(const QObject* target, CaptionRole role) {
  if (!target) return {};
  return target->property(PropertyName(role)).toList().value(0).toByteArray();
}

void RetranslateCaptions(QObject* root) {
  if (!root) return;
  // The search covers all levels below root but not root itself, hence the prepend.
  QList<QObject*> objects = root->findChildren<QObject*>();
  objects.prepend(root);
  for (QObject* o : objects)
    for (int r = 0; r < kRoles; ++r) {
      const QVariantList kept = o->property(PropertyName(CaptionRole(r))).toList();
      if (kept.size() == 2) Apply(o, CaptionRole(r), Translate(kept[0].toByteArray(), kept[1].toStringList()));
    }
}
