// The integer rule of the window's transfers: optional blanks, a decimal
// number with an optional sign, optional blanks, nothing else; a zero must
// start with the digit 0 ("-0", "+0" and an empty text are refused).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

std::optional<int32_t> ParseDialogInt(const QString& text);

// The range message with its bounds filled in.
QString IntegerRangeMessage(int lower, int upper);
