// A Maestro settings file: <UscSettings>, <Channels> of <Channel name min
// max home …/>, <Sequences> of <Sequence name> holding <Frame duration>
// whose text is the channels' targets. Targets, min, max and home are in
// quarter-microseconds. Read leniently: unknown elements are skipped and
// missing attributes take defaults.
#include "interchange/DenseFrames.h"
#include "interchange/Readers.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {
// Frame targets are matched to channels by their order in the file; the name plays no part in
// that. The defaults stand in for an attribute that is missing or unreadable: home 6000 is a pulse
// of 1500 µs.
struct MaestroChannel {
  QString name;
  double min = 3968, max = 8000, home = 6000;  // quarter-µs
};
// The targets may be fewer or more than the channels, and only the pairs both lists have are used.
// The line is taken at the start tag, so a bad target anywhere in the frame is refused there.
struct MaestroFrame {
  int duration = 0;
  std::vector<double> targets;
  qint64 line = 0;
};
struct MaestroSequence {
  QString name;
  std::vector<MaestroFrame> frames;
};

// An absent, non-numeric or infinite attribute gives def, so later arithmetic gets finite values
// from here.
double Attr(const QXmlStreamAttributes& a, const char* name, double def) {
  bool ok = false;
  const double v = a.value(QLatin1String(name)).toDouble(&ok);
  return ok && std::isfinite(v) ? v : def;
}

// The board's 0..250 spans the pulse widths usLow..usHigh.
int PositionOfQuarterUs(double q, const ImportOptions& o) {
  // With usLow 500 and usHigh 2500, 6000 quarters are 1500 µs, and (1500 - 500) * 250 / 2000 gives
  // 125. Widths outside the span end at 0 or 250.
  const double us = q / 4.0;
  const double p = (us - o.usLow) * kMaxWirePosition / double(o.usHigh - o.usLow);
  return int(std::lround(std::clamp(p, 0.0, double(kMaxWirePosition))));
}

// Rounds to the nearest 20 ms, halves upward, then holds the result in 120..5000: 129 gives 120,
// 130 gives 140 and 0 gives 120.
int OnGrid(int ms) { return std::clamp((ms + 10) / 20 * 20, 120, 5000); }
}  // namespace

// The whole file is parsed before any row is made, so targets can be read against channels
// wherever those stand under the root.
Imported ReadMaestroXml(const QByteArray& bytes, const ImportOptions& o) {
  QXmlStreamReader xml(bytes);
  std::vector<MaestroChannel> channels;
  std::vector<MaestroSequence> sequences;
  bool root = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == QLatin1String("UscSettings")) {
      root = true;
    } else if (name == QLatin1String("Channel") && root) {
      const QXmlStreamAttributes a = xml.attributes();
      MaestroChannel c;
      c.name = a.value(QLatin1String("name")).toString();
      c.min = Attr(a, "min", c.min);
      c.max = Attr(a, "max", c.max);
      c.home = Attr(a, "home", c.home);
      channels.push_back(c);
    } else if (name == QLatin1String("Sequence") && root) {
      // Frames read from here on go to this sequence, until the next one opens.
      sequences.push_back({xml.attributes().value(QLatin1String("name")).toString(), {}});
    } else if (name == QLatin1String("Frame") && root && !sequences.empty()) {
      MaestroFrame f;
      f.line = xml.lineNumber();
      // Bounded before the cast, because converting a double that does not fit an int is
      // undefined.
      f.duration = int(std::clamp(Attr(xml.attributes(), "duration", 0), 0.0, 1e6));
      const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
      for (const QString& t : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) RefuseAtLine(f.line, Str::T(Str::kIxBadNumber).arg(t.left(40)));
        f.targets.push_back(v);
      }
      sequences.back().frames.push_back(std::move(f));
    }
  }
  // A parse error also ends the loop, so it is told apart here, before the partial content is
  // used.
  if (xml.hasError()) RefuseAtLine(xml.lineNumber(), Str::T(Str::kIxXml).arg(xml.errorString()));
  if (!root) Refuse(Str::T(Str::kIxNotKind).arg(FileKindName(FileKind::Maestro)));

  Imported got;
  got.kind = FileKind::Maestro;
  for (const MaestroSequence& s : sequences) got.sequences << s.name;
  // Starting from a copy keeps the configured values for channels beyond the file's list and for
  // an unnamed channel's name.
  ChannelSet fileChannels = o.channels;
  for (size_t k = 0; k < std::min<size_t>(channels.size(), kChannelCount); ++k) {
    ChannelConfig& c = fileChannels[k];
    if (!channels[k].name.isEmpty()) c.name = channels[k].name;
    c.minLimit = PositionOfQuarterUs(channels[k].min, o);
    c.maxLimit = PositionOfQuarterUs(channels[k].max, o);
    c.centre = PositionOfQuarterUs(channels[k].home, o);
  }
  if (!channels.empty()) got.fileChannels = fileChannels;
  if (channels.size() > size_t(kChannelCount))
    got.notCarried << Str::T(Str::kIxDropped).arg(channels.size()).arg(channels.size() - kChannelCount);
  if (sequences.empty()) Refuse(Str::T(Str::kIxNoSequences));
  // With no name asked for, the first sequence is read; where names repeat, the first match is
  // taken.
  auto chosen = sequences.begin();
  if (!o.sequence.isEmpty()) {
    chosen = std::find_if(sequences.begin(), sequences.end(),
                          [&](const MaestroSequence& s) { return s.name == o.sequence; });
    if (chosen == sequences.end()) Refuse(Str::T(Str::kIxNoSequence).arg(o.sequence));
  }
  if (chosen->frames.empty()) Refuse(Str::T(Str::kIxNoFrames));

  const ChannelSet& ours = o.useFileChannels ? fileChannels : o.channels;
  // One pose is carried through all frames, starting at the centres. A channel whose target is 0
  // or absent therefore repeats its last position.
  Pose pose{};
  for (int k = 0; k < kChannelCount; ++k) pose[size_t(k)] = ours[size_t(k)].centre;
  int moved = 0, clamped = 0;
  qint64 total = 0;
  for (const MaestroFrame& f : chosen->frames) {
    MotionRecord r;
    r.stepTime = OnGrid(f.duration);
    if (r.stepTime != f.duration) ++moved;
    for (size_t k = 0; k < std::min<size_t>({f.targets.size(), channels.size(), kChannelCount}); ++k) {
      const double t = f.targets[k];
      if (t == 0) continue;  // 0: the channel is left as it is
      const double lo = channels[k].min, hi = channels[k].max;
      // The file may give min above max, an order std::clamp does not accept, so the bounds are
      // sorted first.
      const double held = std::clamp(t, std::min(lo, hi), std::max(lo, hi));
      if (held != t) ++clamped;
      pose[k] = int(std::lround(MapToLimits(held, lo, hi, ours[k])));
    }
    r.positions = pose;
    total += r.stepTime;
    // The sum is kept in 64 bits and the stored time stops at INT32_MAX instead of overflowing.
    r.totalTime = int(std::min<qint64>(total, INT32_MAX));
    got.rows.push_back(r);
  }
  got.eases.assign(got.rows.size(), Ease::Linear);
  got.sourceFrames = int(chosen->frames.size());
  if (moved) got.notCarried << Str::T(Str::kIxStepsMoved).arg(moved);
  if (clamped) got.notCarried << Str::T(Str::kIxTargetsClamped).arg(clamped);
  return got;
}
