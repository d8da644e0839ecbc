/*
 * Turns a sequence into the bytes of one of five file formats. ExportRows is the way in: CSV
 * copies the stored rows, while the other formats first go through BoardSamples, which bakes the
 * eases and plays the rows on the board model at the period from ExportPeriodMs. A writer per
 * format then scales those samples to its own range. Channels 17 and up reach only the CSV and
 * FSEQ files, and an export that grows too large ends in Refuse.
 */
#include "interchange/Exporters.h"

#include "interchange/DenseFrames.h"
#include "interchange/Fseq.h"
#include "interchange/TextLines.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"
#include "sequence/BoardPath.h"
#include "sequence/EasedExport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {
struct KindName {
  ExportKind kind;
  const char* name;
};
// Read in both directions, by ExportKindName and ExportKindFromName, so each kind needs exactly
// one entry and a name of its own.
const KindName kNames[] = {{ExportKind::Csv, "csv"},
                           {ExportKind::Frames, "frames"},
                           {ExportKind::Vsa, "vsa"},
                           {ExportKind::Fseq, "fseq"},
                           {ExportKind::Blender, "blender"}};

// Refuse does not return, so callers carry on without testing a result. Where the size is known
// beforehand this runs before the memory is taken.
void CheckSize(qint64 bytes) {
  if (bytes > kMaxInterchangeBytes) Refuse(Str::T(Str::kIxExportTooLarge));
}

// Rounds first and clamps after: 254.6 with the range 0..254 becomes 255 and then 254.
int Rounded(double v, int lo, int hi) { return std::clamp(int(std::lround(v)), lo, hi); }

// How many of channels 17.. a file carries: those of the boards defined,
// when any row has them.
size_t ExtraCount(const SequenceRows& seq, const ExportOptions& o) {
  const bool any = std::any_of(seq.rows.begin(), seq.rows.end(), [](const MotionRecord& r) { return !r.extra.empty(); });
  return any ? o.extraChannels.size() : 0;
}

// Channel 17 + e of a row: as stored, else its centre.
int ExtraOf(const MotionRecord& r, size_t e, const ExportOptions& o) {
  return e < r.extra.size() ? r.extra[e] : o.extraChannels[e].centre;
}

QByteArray OurCsv(const SequenceRows& seq, const ExportOptions& o) {
  // The ease column is written only when some row is not linear; header and rows must both follow
  // this flag, or the columns would shift.
  const bool eased = std::any_of(seq.eases.begin(), seq.eases.end(), [](Ease e) { return e != Ease::Linear; });
  const size_t extra = ExtraCount(seq, o);
  QString header = Str::Name(Str::kCsvHeaderStart);
  // The first name gets no comma before it, so the header start has to end with its own separator.
  for (int k = 0; k < kChannelCount; ++k) header += (k ? QStringLiteral(",") : QString()) + CsvCell(o.channels[size_t(k)].name);
  for (size_t e = 0; e < extra; ++e) header += u',' + CsvCell(o.extraChannels[e].name);
  if (eased) header += u',' + Str::Name(Str::kCsvEaseColumn);
  QByteArray out = header.toUtf8() + '\n';
  for (size_t i = 0; i < seq.rows.size(); ++i) {
    const MotionRecord& r = seq.rows[i];
    out += QByteArray::number(r.stepTime) + ',' + QByteArray::number(r.totalTime);
    for (const int p : r.positions) out += ',' + QByteArray::number(p);
    for (size_t e = 0; e < extra; ++e) out += ',' + QByteArray::number(ExtraOf(r, e, o));
    // The list of eases may be shorter than the rows; a row without one counts as linear.
    if (eased) out += ',' + QByteArray::number(int(i < seq.eases.size() ? seq.eases[i] : Ease::Linear));
    out += '\n';
  }
  return out;
}

QByteArray FramesCsv(const std::vector<std::array<double, kChannelCount>>& s, double periodMs,
                     const ExportOptions& o) {
  QString header = QStringLiteral("ms");
  for (const ChannelConfig& c : o.channels) header += u',' + CsvCell(c.name);
  QByteArray out = header.toUtf8() + '\n';
  for (size_t i = 0; i < s.size(); ++i) {
    out += QByteArray::number(qint64(std::llround(double(i) * periodMs)));
    for (const double p : s[i]) out += ',' + QByteArray::number(Rounded(p, -32768, 32767));
    out += '\n';
    CheckSize(out.size());
  }
  return out;
}

QByteArray VsaCsv(const std::vector<std::array<double, kChannelCount>>& s, const ExportOptions& o) {
  QByteArray out;
  for (const auto& frame : s) {
    for (int k = 0; k < kChannelCount; ++k) {
      if (k) out += ',';
      // With limits 1000..2000 a position of 1500 becomes 127. Positions beyond the limits are
      // clamped to 0 or 254.
      out += QByteArray::number(Rounded(MapFromLimits(frame[size_t(k)], o.channels[size_t(k)], 0, 254), 0, 254));
    }
    out += '\n';
    CheckSize(out.size());
  }
  return out;
}

// Channel 17 + e's place every `periodMs` on the board model (its rows are
// sent plain: an ease is baked for channels 1..16 only).
std::vector<double> ExtraSamples(const SequenceRows& seq, size_t e, const ExportOptions& o, double periodMs,
                                 size_t count) {
  std::vector<double> out(count);
  double from = WirePosition(o.extraChannels[e].centre);
  // `last` is the previous target and `from` the place reached; they are kept apart because a row
  // may end before the servo arrives.
  int last = int(from), target = last, rateClass = BoardPath::kNoRateClass;
  qint64 rowStart = 0, rowEnd = 0;
  size_t next = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) * periodMs;
    // A loop and not a single test, as several short rows can end between two samples and each
    // must be played for its end place to count. rowEnd starts at 0, so the first sample already
    // loads the first row.
    while (next < seq.rows.size() && t >= double(rowEnd)) {
      // Finishes the row being left: the next move starts where the model puts the servo at that
      // moment, not at the old target.
      from = BoardPath::PositionAt(from, target, rateClass, double(rowEnd - rowStart));
      const MotionRecord& r = seq.rows[next++];
      rowStart = rowEnd;
      rowEnd = rowStart + BoardPath::RowSpanMs(r.stepTime);
      target = WirePosition(ExtraOf(r, e, o));
      // The class comes from the step between two targets and the row's time, so `last` must still
      // hold the old target here.
      rateClass = BoardPath::MoveClass(last, target, r.stepTime);
      last = target;
    }
    // After the last row the time since its start simply goes on growing, so the remaining samples
    // still belong to that row's move.
    out[i] = BoardPath::PositionAt(from, target, rateClass, t - double(rowStart));
  }
  return out;
}

QByteArray Fseq(const SequenceRows& seq, const std::vector<std::array<double, kChannelCount>>& s, double periodMs,
                const ExportOptions& o) {
  const size_t extra = ExtraCount(seq, o);
  const qsizetype width = kChannelCount + qsizetype(extra);  // one FSEQ channel per servo, boards in order
  CheckSize(qint64(s.size()) * width);
  // Frame after frame, `width` bytes each: with two extra channels the width is 18, and channel 18
  // of frame 2 lies at 2 * 18 + 16 + 1 = 53.
  QByteArray data(qsizetype(s.size()) * width, '\0');
  for (size_t i = 0; i < s.size(); ++i)
    for (int k = 0; k < kChannelCount; ++k)
      data[qsizetype(i) * width + k] = char(Rounded(MapFromLimits(s[i][size_t(k)], o.channels[size_t(k)], 0, 255), 0, 255));
  for (size_t e = 0; e < extra; ++e) {
    // Sampled at the same period and count as `s`, so that byte i of both groups belongs to the
    // same moment.
    const std::vector<double> v = ExtraSamples(seq, e, o, periodMs, s.size());
    for (size_t i = 0; i < s.size(); ++i)
      data[qsizetype(i) * width + kChannelCount + qsizetype(e)] =
          char(Rounded(MapFromLimits(v[i], o.extraChannels[e], 0, 255), 0, 255));
  }
  // The clock gives milliseconds; times 1000 makes them microseconds.
  return BuildFseqV2(quint32(width), o.stepMs, data, o.song, quint64(QDateTime::currentMSecsSinceEpoch()) * 1000);
}

QByteArray Blender(const std::vector<std::array<double, kChannelCount>>& s, double fps, const ExportOptions& o) {
  QJsonArray positions;
  for (const auto& frame : s) {
    QJsonObject f;
    for (int k = 0; k < kChannelCount; ++k) {
      // The channel's limits span the pulse widths usLow..usHigh, as import maps them back.
      const double us = MapFromLimits(frame[size_t(k)], o.channels[size_t(k)], o.usLow, o.usHigh);
      // Keys count from 0, so channel 1 is written as "0", the numbering the import expects.
      f.insert(QString::number(k), int(std::lround(us)));
    }
    positions.append(f);
  }
  QJsonObject root;
  root.insert(QLatin1String("description"), QStringLiteral("Pelmora servo positions"));
  root.insert(QLatin1String("fps"), fps);
  root.insert(QLatin1String("frames"), int(s.size()));
  // Rounded up to whole seconds: 91 frames at 30 fps give 4.
  root.insert(QLatin1String("seconds"), int(std::ceil(double(s.size()) / fps)));
  root.insert(QLatin1String("bones"), kChannelCount);
  root.insert(QLatin1String("armature"), QStringLiteral("Pelmora"));
  root.insert(QLatin1String("file"), o.sourceName);
  root.insert(QLatin1String("scene"), QStringLiteral("Scene"));
  root.insert(QLatin1String("positions"), positions);
  const QByteArray out = QJsonDocument(root).toJson(QJsonDocument::Compact);
  // The length of the text is known only once it is built; BoardSamples has already bounded the
  // number of frames.
  CheckSize(out.size());
  return out;
}
}  // namespace

QString ExportKindName(ExportKind kind) {
  for (const KindName& k : kNames)
    if (k.kind == kind) return QString::fromLatin1(k.name);
  return QString();
}

// The match is exact, so "CSV" in capitals finds nothing.
std::optional<ExportKind> ExportKindFromName(const QString& name) {
  for (const KindName& k : kNames)
    if (name == QLatin1String(k.name)) return k.kind;
  return std::nullopt;
}

// The case of the extension does not matter. A .csv path always means our own CSV; the frames and
// VSA kinds cannot be told from a path and have to be named.
std::optional<ExportKind> ExportKindFromPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("csv")) return ExportKind::Csv;
  if (ext == QLatin1String("fseq")) return ExportKind::Fseq;
  if (ext == QLatin1String("json")) return ExportKind::Blender;
  return std::nullopt;
}

// An fps of 0 or less takes the default, 50 for frames (20 ms) and 30 for VSA and Blender. FSEQ
// goes by its step in ms and ignores fps.
double ExportPeriodMs(const ExportOptions& o) {
  switch (o.kind) {
    case ExportKind::Fseq: return o.stepMs;
    case ExportKind::Frames: return 1000.0 / (o.fps > 0 ? o.fps : 50);
    default: return 1000.0 / (o.fps > 0 ? o.fps : 30);
  }
}

// Gives the place of channels 1..16 as [frame][channel], frame i standing at i * periodMs; the
// period must be above 0. Baking comes first, so the walk below sees plain rows only.
std::vector<std::array<double, kChannelCount>> BoardSamples(const SequenceRows& seq, double periodMs) {
  std::vector<EasedRow> eased;
  eased.reserve(seq.rows.size());
  for (size_t i = 0; i < seq.rows.size(); ++i)
    eased.push_back({seq.rows[i].stepTime, seq.rows[i].positions, i < seq.eases.size() ? seq.eases[i] : Ease::Linear});
  // Both the baking and the walk start from this pose; with two different ones the baked rows
  // would not fit the path.
  const Pose before = DataFileStartPose();
  const BakeResult baked = Bake(before, eased);
  qint64 total = 0;
  for (const BakedRow& r : baked.rows) total += BoardPath::RowSpanMs(r.stepTime);
  // Both ends count: 1000 ms at a period of 40 ms give 25 + 1 samples.
  const qint64 count = qint64(std::floor(double(total) / periodMs)) + 1;
  CheckSize(count * kChannelCount);
  std::vector<std::array<double, kChannelCount>> out(static_cast<size_t>(count));
  // Channel by channel, as BoardPath::Trace walks the rows, at any rate.
  for (int k = 0; k < kChannelCount; ++k) {
    double from = before[size_t(k)];
    int last = before[size_t(k)], target = last, rateClass = BoardPath::kNoRateClass;
    qint64 rowStart = 0, rowEnd = 0;
    size_t next = 0;
    for (qint64 i = 0; i < count; ++i) {
      const double t = double(i) * periodMs;
      // The same walk as in ExtraSamples, over the baked rows; a change to one has to be made in
      // the other, or the channels of an FSEQ drift apart.
      while (next < baked.rows.size() && t >= double(rowEnd)) {
        from = BoardPath::PositionAt(from, target, rateClass, double(rowEnd - rowStart));
        const BakedRow& r = baked.rows[next++];
        rowStart = rowEnd;
        rowEnd = rowStart + BoardPath::RowSpanMs(r.stepTime);
        target = WirePosition(r.pose[size_t(k)]);
        rateClass = BoardPath::MoveClass(last, target, r.stepTime);
        last = target;
      }
      out[size_t(i)][size_t(k)] = BoardPath::PositionAt(from, target, rateClass, t - double(rowStart));
    }
  }
  return out;
}

Exported ExportRows(const SequenceRows& seq, const ExportOptions& o) {
  if (seq.rows.empty()) Refuse(Str::T(Str::kIxEmptySequence));
  Exported e;
  e.rows = int(seq.rows.size());
  // Handled before any sampling, because this format keeps the stored step times and eases; its
  // frame count is the number of rows.
  if (o.kind == ExportKind::Csv) {
    e.bytes = OurCsv(seq, o);
    e.frames = int(seq.rows.size());
    CheckSize(e.bytes.size());
    return e;
  }
  // The samples and the writer must share this one period, or the times written would not match
  // the positions.
  const double period = ExportPeriodMs(o);
  const auto samples = BoardSamples(seq, period);
  e.frames = int(samples.size());
  switch (o.kind) {
    case ExportKind::Frames: e.bytes = FramesCsv(samples, period, o); break;
    case ExportKind::Vsa: e.bytes = VsaCsv(samples, o); break;
    case ExportKind::Fseq: e.bytes = Fseq(seq, samples, period, o); break;
    // Turning the period back into a rate also passes on the default when o.fps was left at 0.
    case ExportKind::Blender: e.bytes = Blender(samples, 1000.0 / period, o); break;
    // Already returned above; the case is there so that the switch names every kind.
    case ExportKind::Csv: break;
  }
  return e;
}
