// Our CSV, the frames CSV and VSA's CSV and BIN frames.
#include "interchange/DenseFrames.h"
#include "interchange/Readers.h"
#include "interchange/TextLines.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 kSmallMin = -32768, kSmallMax = 32767;  // "smallint" columns
// The top of a track's range in both VSA readers; a value of 255 is refused.
constexpr int kVsaTop = 254;

// What no board takes is said.
void NoteDropped(Imported& into, int sourceChannels, const DenseFrames& f) {
  // The frames list only the channels that were kept, so 20 source channels with 16 kept report 4
  // dropped.
  const int dropped = sourceChannels - int(f.channels.size());
  if (dropped > 0) into.notCarried << Str::T(Str::kIxDropped).arg(sourceChannels).arg(dropped);
}

// The source's channels 0..n-1 that a board takes (1..16, and 17.. where
// config.ini defines their boards), from per-line values.
DenseFrames FramesOf(int sourceChannels, double frameMs, const ImportOptions& o) {
  // channels[k] is a column in the source and values[k] its samples. The two lists run in
  // parallel, and the readers index both by k, not by source channel.
  DenseFrames f;
  f.frameMs = frameMs;
  for (int k = 0; k < sourceChannels; ++k)
    if (CarriedChannel(o, k)) f.channels.push_back(k);
  f.values.resize(f.channels.size());
  return f;
}

double CheckedFps(double fps) {
  // Written as a negated range so that NaN is refused too. The bounds also keep 1000 / fps within
  // 1..1000 ms.
  if (!(fps >= 1 && fps <= 1000)) Refuse(Str::T(Str::kIxOutOfRange).arg(fps).arg(1).arg(1000));
  return fps;
}
}  // namespace

// The rows are taken as they stand, without the frame reduction the other readers here use. The
// header fixes the layout, and each later line must have the same number of cells.
Imported ReadOurCsv(const QByteArray& bytes, const ImportOptions& o) {
  const QList<TextLine> lines = SplitLines(bytes);
  if (lines.isEmpty()) Refuse(Str::T(Str::kIxNoFrames));
  const QStringList header = SplitCells(DecodeLine(lines.front()));
  const int width = 2 + kChannelCount;
  // The ease column is recognised only as the last one, and only beyond the fixed columns. It has
  // to be known before the extra channels can be counted.
  const bool eased = header.size() >= width + 1 && header.back() == Str::Name(Str::kCsvEaseColumn);
  // Channels 17.. of boards 2.. follow channel 16, as the export writes them.
  const int extraColumns = int(header.size()) - width - (eased ? 1 : 0);
  // The count is tested first: once it is not negative, the header is known to have the two cells
  // read next.
  if (extraColumns < 0 || extraColumns > kLastExtraChannel - kChannelCount || header[0] != SequenceColumns()[kColStepTime] ||
      header[1] != SequenceColumns()[kColTotalTime])
    RefuseAtLine(lines.front().number, Str::T(Str::kIxCsvHeader));
  std::vector<int> extraCentres;  // channels 17.. the boards defined take, when the file has any
  // An extra channel with no configuration gets 125. With no extra columns the list stays empty,
  // and so does each row's extra.
  if (extraColumns > 0)
    for (const auto& c : o.extraChannels) extraCentres.push_back(c ? c->centre : 125);
  // The first 16 channels count as carried whatever the configuration; the difference adds the
  // extra ones. With 8 extra columns of which 4 are taken, carried is 20 of 24, and 4 are reported
  // dropped.
  const int carried = kChannelCount + CarriedCount(o, kChannelCount + extraColumns) - CarriedCount(o, kChannelCount);
  Imported got;
  got.kind = FileKind::Csv;
  if (carried < kChannelCount + extraColumns)
    got.notCarried << Str::T(Str::kIxDropped).arg(kChannelCount + extraColumns).arg(kChannelCount + extraColumns - carried);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    const QStringList cells = SplitCells(DecodeLine(line));
    if (cells.size() != header.size())
      RefuseAtLine(line.number, Str::T(Str::kIxCellCount).arg(header.size()).arg(cells.size()));
    MotionRecord r;
    r.stepTime = int(IntCell(cells[0], kSmallMin, kSmallMax, line.number));
    r.totalTime = int(IntCell(cells[1], INT32_MIN, INT32_MAX, line.number));
    for (int k = 0; k < kChannelCount; ++k)
      r.positions[size_t(k)] = int(IntCell(cells[2 + k], kSmallMin, kSmallMax, line.number));
    // Each row starts from the centres, so a channel without a column in the file, or one not
    // carried, keeps its centre.
    r.extra = extraCentres;
    for (int e = 0; e < extraColumns; ++e) {
      // The cell is checked even when its channel is then dropped, so a bad number there still
      // refuses the file.
      const int value = int(IntCell(cells[width + e], kSmallMin, kSmallMax, line.number));
      if (CarriedChannel(o, kChannelCount + e)) r.extra[size_t(e)] = value;
    }
    Ease e = Ease::Linear;
    // A blank ease cell means Linear. One ease is added for each row, which keeps the two lists
    // the same length.
    if (eased && !cells.back().trimmed().isEmpty()) {
      bool ok = false;
      const int v = cells.back().trimmed().toInt(&ok);
      if (!ok || v < 0 || v >= kEaseCount) RefuseAtLine(line.number, Str::T(Str::kIxEaseValue).arg(cells.back()));
      e = Ease(v);
    }
    got.rows.push_back(r);
    got.eases.push_back(e);
  }
  got.sourceFrames = int(got.rows.size());
  return got;
}

Imported ReadFramesCsv(const QByteArray& bytes, const ImportOptions& o) {
  const QList<TextLine> lines = SplitLines(bytes);
  const QStringList header = SplitCells(DecodeLine(lines.front()));
  // The first column is the time, so source channel k stands in column k + 1.
  const int sourceChannels = int(header.size()) - 1;
  if (sourceChannels < 1) RefuseAtLine(lines.front().number, Str::T(Str::kIxCellCount).arg(2).arg(header.size()));
  if (lines.size() < 2) Refuse(Str::T(Str::kIxNoFrames));
  // Times as given, then every 20 ms by straight lines between them.
  std::vector<double> times;
  DenseFrames f = FramesOf(sourceChannels, 20, o);
  std::vector<std::vector<double>> raw(f.channels.size());
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList cells = SplitCells(DecodeLine(lines[i]));
    const qint64 n = lines[i].number;
    if (cells.size() != header.size()) RefuseAtLine(n, Str::T(Str::kIxCellCount).arg(header.size()).arg(cells.size()));
    const double t = NumberCell(cells[0], 0, 1e9, n);
    // Times must strictly rise: the interpolation below walks them forwards and divides by the gap
    // between neighbours.
    if (!times.empty() && t <= times.back()) RefuseAtLine(n, Str::T(Str::kIxTimeBackwards));
    times.push_back(t);
    // Only carried columns are parsed; text in a dropped column is not looked at.
    for (size_t k = 0; k < raw.size(); ++k)
      raw[k].push_back(NumberCell(cells[qsizetype(f.channels[k]) + 1], 0, kMaxWirePosition, n));
  }
  // Checked before the count is made, since two lines with far apart times could ask for a huge
  // number of samples. A full day gives 4320001.
  if (times.back() - times.front() > 24.0 * 3600 * 1000) Refuse(Str::T(Str::kIxTooLarge));
  // Both ends count: times 0 to 100 give 6 samples, at 0, 20, 40, 60, 80 and 100.
  const int count = int((times.back() - times.front()) / 20) + 1;
  for (size_t k = 0; k < raw.size(); ++k) {
    // j is the last given time not after t. As t only grows, j never goes back, and one pass over
    // the times serves the whole channel.
    size_t j = 0;
    f.values[k].reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const double t = times.front() + 20.0 * i;
      while (j + 1 < times.size() && times[j + 1] <= t) ++j;
      // At the last time b equals j, the span is 0 and the value is held. Otherwise, with 10 at 0
      // ms and 60 at 50 ms, t = 20 gives x = 0.4 and a value of 30.
      const size_t b = std::min(j + 1, times.size() - 1);
      const double span = times[b] - times[j];
      const double x = span > 0 ? std::clamp((t - times[j]) / span, 0.0, 1.0) : 0.0;
      f.values[k].push_back(raw[k][j] + (raw[k][b] - raw[k][j]) * x);
    }
  }
  Imported got;
  got.kind = FileKind::Frames;
  ReduceFramesInto(f, o, got);
  // Set after the reduction so that it tells the lines in the file, not the 20 ms samples made
  // from them.
  got.sourceFrames = int(times.size());
  NoteDropped(got, sourceChannels, f);
  return got;
}

Imported ReadVsaCsv(const QByteArray& bytes, const ImportOptions& o) {
  const double fps = CheckedFps(o.fps);
  const QList<TextLine> lines = SplitLines(bytes);
  if (lines.isEmpty()) Refuse(Str::T(Str::kIxNoFrames));
  // Latin-1 gives every byte a character, so decoding cannot fail here, and the cells are split at
  // plain commas without quoting.
  auto cellsOf = [](const TextLine& line) {
    QStringList cells = QString::fromLatin1(line.bytes).split(u',');
    if (cells.size() > 1 && cells.back().trimmed().isEmpty()) cells.removeLast();  // a trailing comma
    return cells;
  };
  // There is no header: the first line is already a frame, and its cell count is what the others
  // must match.
  const int tracks = int(cellsOf(lines.front()).size());
  DenseFrames f = FramesOf(tracks, 1000.0 / fps, o);
  for (const TextLine& line : lines) {
    const QStringList cells = cellsOf(line);
    if (cells.size() != tracks) RefuseAtLine(line.number, Str::T(Str::kIxCellCount).arg(tracks).arg(cells.size()));
    for (size_t k = 0; k < f.channels.size(); ++k) {
      const double v = double(IntCell(cells[qsizetype(f.channels[k])], 0, kVsaTop, line.number));
      // FramesOf listed only channels for which CarriedChannel gives something, so the result can
      // be dereferenced.
      f.values[k].push_back(MapToLimits(v, 0, kVsaTop, *CarriedChannel(o, f.channels[k])));
    }
  }
  Imported got;
  got.kind = FileKind::VsaCsv;
  ReduceFramesInto(f, o, got);
  NoteDropped(got, tracks, f);
  return got;
}

Imported ReadVsaBin(const QByteArray& bytes, const ImportOptions& o) {
  const double fps = CheckedFps(o.fps);
  // Tested before the size check below, which divides by it.
  if (o.tracks < 1 || o.tracks > 4096) Refuse(Str::T(Str::kIxNeedTracks));
  if (bytes.isEmpty()) Refuse(Str::T(Str::kIxNoFrames));
  // A frame is one byte per track. With 16 tracks, 100 bytes leave 4 over, and the refusal points
  // at byte 96, where the incomplete frame starts.
  if (bytes.size() % o.tracks != 0)
    RefuseAtByte(bytes.size() - bytes.size() % o.tracks, Str::T(Str::kIxSizeNotFrames).arg(bytes.size()).arg(o.tracks));
  DenseFrames f = FramesOf(o.tracks, 1000.0 / fps, o);
  // The bytes are read in file order, so this turns a track into its index in f.values; -1 marks a
  // track that is not carried.
  std::vector<int> slot(size_t(o.tracks), -1);  // each track's place among the carried
  for (size_t k = 0; k < f.channels.size(); ++k) slot[size_t(f.channels[k])] = int(k);
  const qsizetype frames = bytes.size() / o.tracks;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  for (size_t k = 0; k < f.channels.size(); ++k) f.values[k].reserve(size_t(frames));
  for (qsizetype i = 0; i < frames; ++i) {
    for (int k = 0; k < o.tracks; ++k) {
      const qsizetype at = i * o.tracks + k;
      // Tracks that are dropped are checked as well, so the first bad byte in the file is the one
      // named. With 16 tracks, track 3 of frame 2 is byte 35.
      if (b[at] > kVsaTop) RefuseAtByte(at, Str::T(Str::kIxOutOfRange).arg(b[at]).arg(0).arg(kVsaTop));
      if (slot[size_t(k)] >= 0)
        f.values[size_t(slot[size_t(k)])].push_back(MapToLimits(b[at], 0, kVsaTop, *CarriedChannel(o, k)));
    }
  }
  Imported got;
  got.kind = FileKind::VsaBin;
  ReduceFramesInto(f, o, got);
  NoteDropped(got, o.tracks, f);
  return got;
}
