/*
 * Builds the option fields and labels, and turns a field's text into a checked number. The widgets
 * are made without a parent, so the caller has to place them in a layout or window that owns them.
 */
#include "interchange/OptionFields.h"

#include "app/UiSeam.h"
#include "res/StringsInterchange.h"

#include <QLabel>
#include <QLineEdit>

QLineEdit* OptionField(const char* name, const char* tip, const QString& text) {
  auto* e = new QLineEdit(text);
  e->setAccessibleName(Str::T(name));
  e->setAccessibleDescription(Str::T(tip));
  e->setToolTip(Str::T(tip));
  // Nine digits, at most 999999999, still fit an int.
  e->setMaxLength(9);
  e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")));
  return e;
}

QLabel* OptionLabel(const char* caption, QWidget* buddy) {
  auto* label = new QLabel(Str::T(caption));
  label->setBuddy(buddy);
  return label;
}

std::optional<int> CheckedNumber(QWidget* parent, QLineEdit* field, const char* name, int lo, int hi,
                                 std::optional<int> empty) {
  const QString text = field->text().trimmed();
  // Without a fallback, empty text goes on to toInt, fails there and is refused like any bad
  // number.
  if (text.isEmpty() && empty) return empty;
  bool ok = false;
  const int v = text.toInt(&ok);
  if (ok && v >= lo && v <= hi) return v;
  Ui().MessageBox(parent, Str::T(Str::kIxFieldRange).arg(Str::T(name)).arg(lo).arg(hi), MsgButtons::Ok,
                  MsgIcon::Warning);
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return std::nullopt;
}
