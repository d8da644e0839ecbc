#include "app/IntCheck.h"

#include "res/Strings.h"

#include <limits>

std::optional<int32_t> ParseDialogInt(const QString& text) {
  const int n = text.size();
  int i = 0;
  auto blank = [&](int j) { return text[j] == u' ' || text[j] == u'\t'; };
  while (i < n && blank(i)) ++i;
  const int start = i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  const int digitsStart = i;
  int64_t value = 0;
  while (i < n && text[i] >= u'0' && text[i] <= u'9') {
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    ++i;
  }
  if (i == digitsStart) return std::nullopt;  // no digits
  while (i < n && blank(i)) ++i;
  if (i != n) return std::nullopt;  // anything else after the number
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  // A zero must be written starting with the digit 0, so a sign before it is refused.
  if (value == 0 && text[start] != u'0') return std::nullopt;
  return int32_t(value);
}

QString IntegerRangeMessage(int lower, int upper) {
  return Str::T(Str::kIntegerRange).arg(lower).arg(upper);
}
