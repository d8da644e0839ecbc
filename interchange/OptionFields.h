// The fields of the import and export dialogs: a number field with its
// accessible name and tooltip, its label (whose mnemonic focuses it), and the
// check of a whole number that names the field and its range when refused.
#pragma once

#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

QLineEdit* OptionField(const char* name, const char* tip, const QString& text);
QLabel* OptionLabel(const char* caption, QWidget* buddy);
// The whole number in `field` within lo..hi. An empty field gives `empty`
// when that is set. Otherwise the field is refused: a message names it and
// the range, the field takes the focus, and nothing is given.
std::optional<int> CheckedNumber(QWidget* parent, QLineEdit* field, const char* name, int lo, int hi,
                                 std::optional<int> empty = std::nullopt);
