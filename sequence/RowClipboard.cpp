/*
 * Turns motion rows into tab-separated text and back, and adapts rows that were read back to the
 * sequence they go into. RowsToText and RowsFromText share one field order: step time, the 16
 * positions, then the extra channels. Parsing is all or nothing, since one bad line discards the
 * rows before it. Mirroring and fitting the extra channels are separate passes over rows already
 * parsed.
 */
#include "sequence/RowClipboard.h"

#include "config/ChannelPairs.h"

#include "res/Strings.h"
#include "res/StringsEdit.h"
#include "sequence/CellCheck.h"

#include <QStringList>

#include <algorithm>

namespace {

QString FieldName(int field) {
  return field == 0 ? Str::T(Str::kPasteColumnTime) : Str::T(Str::kPasteColumnChannel).arg(field);
}

// A decimal integer with an optional sign and nothing else.
bool IsInteger(const QString& s) {
  // An empty string or a lone sign leaves i at the end here, so neither counts as a number.
  int i = (s.startsWith(u'-') || s.startsWith(u'+')) ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

}  // namespace

QString RowsToText(const std::vector<MotionRecord>& rows) {
  QString text;
  for (const MotionRecord& r : rows) {
    text += QString::number(r.stepTime);
    for (int p : r.positions) text += u'\t' + QString::number(p);
    for (int p : r.extra) text += u'\t' + QString::number(p);
    text += u'\n';
  }
  return text;
}

ParsedRows RowsFromText(const QString& text) {
  ParsedRows out;
  const auto fail = [&out](const QString& why) {
    // Rows already parsed are dropped, so a caller sees either all rows or none with a reason.
    out.rows.clear();
    out.why = why;
    return out;
  };
  const QStringList lines = text.split(u'\n');
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const QStringList fields = line.split(u'\t');
    // 17 fields give 0 and 33 give 16, one further board; 20 give 3 and are refused, as are 16,
    // which give -1.
    const int extra = int(fields.size()) - 17;
    if (extra < 0 || extra % 16 != 0 || extra > kLastExtraChannel - 16)
      return fail(Str::T(Str::kPasteFieldCount).arg(n + 1).arg(fields.size()));
    MotionRecord r;
    for (int f = 0; f < int(fields.size()); ++f) {
      const QString s = fields[f].trimmed();
      if (!IsInteger(s)) return fail(Str::T(Str::kPasteNotInteger).arg(n + 1).arg(FieldName(f), s));
      // Channels 17.. are stored as 通道1..通道16 are (smallint).
      const ColumnBounds b = SequenceColumnBounds(f == 0 ? kColStepTime : kColChannel1 + std::min(f, 16) - 1);
      const qint64 lo = b.lower, hi = b.upper;
      bool ok = false;
      const qlonglong v = s.toLongLong(&ok);  // too many digits: not ok
      if (!ok || v < lo || v > hi)
        return fail(Str::T(Str::kPasteOutOfRange).arg(n + 1).arg(FieldName(f), s).arg(lo).arg(hi));
      if (f == 0) r.stepTime = int(v);
      else if (f <= 16) r.positions[size_t(f - 1)] = int(v);
      else r.extra.push_back(int(v));
    }
    out.rows.push_back(r);
  }
  if (out.rows.empty()) return fail(Str::T(Str::kPasteEmpty));
  return out;
}

std::vector<MotionRecord> MirroredRows(std::vector<MotionRecord> rows, const ChannelPairs& pairs) {
  for (MotionRecord& r : rows) {
    MirrorPose(r.positions, r.extra, pairs);
    // Links come after mirroring, so that linked channels are derived from the mirrored pose.
    ApplyLinks(r.positions, r.extra, pairs);
  }
  return rows;
}

void FitExtraChannels(std::vector<MotionRecord>& rows, const std::vector<int>& centres) {
  for (MotionRecord& r : rows) {
    if (r.extra.empty()) continue;
    const size_t had = r.extra.size();
    // The resize does the dropping: 32 values against 16 centres are cut to 16 and the loop below
    // does not run. With 16 against 32, indexes 16 to 31 are filled.
    r.extra.resize(centres.size());
    for (size_t i = had; i < centres.size(); ++i) r.extra[i] = centres[i];
  }
}
