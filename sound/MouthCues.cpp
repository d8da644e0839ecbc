/*
 * Reads lip-sync files in three formats and turns their cues into mouth openings, frame by frame.
 * ReadFile checks the size, picks the format by the file name and hands the bytes to a parser,
 * which gives up at the first wrong entry and returns an error in place of a partial list. Targets
 * then looks up the shape in force at each frame in a table of percents. One list of defaults
 * feeds the accepted shapes, the default table and the keys looked for in the configuration.
 */
#include "sound/MouthCues.h"

#include "config/IniFile.h"
#include "res/StringsSound.h"
#include "sound/VoiceMouth.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <climits>
#include <cmath>

namespace MouthCues {

namespace {

// One shape and its default opening. The order of the rows is the order Shapes gives.
struct Default {
  Format format;
  const char* shape;
  int percent;
};
// Rhubarb: A closed (M, B, P), B slightly open, C open, D wide open, E
// rounded, F puckered, G F/V, H L, X at rest. Papagayo's Preston Blair set.
const Default kDefaults[] = {
    {Format::RhubarbTsv, "A", 0},   {Format::RhubarbTsv, "B", 25},  {Format::RhubarbTsv, "C", 55},
    {Format::RhubarbTsv, "D", 100}, {Format::RhubarbTsv, "E", 60},  {Format::RhubarbTsv, "F", 30},
    {Format::RhubarbTsv, "G", 15},  {Format::RhubarbTsv, "H", 40},  {Format::RhubarbTsv, "X", 0},
    {Format::Papagayo, "AI", 100},  {Format::Papagayo, "E", 55},    {Format::Papagayo, "etc", 35},
    {Format::Papagayo, "FV", 15},   {Format::Papagayo, "L", 40},    {Format::Papagayo, "MBP", 0},
    {Format::Papagayo, "O", 70},    {Format::Papagayo, "U", 35},    {Format::Papagayo, "WQ", 30},
    {Format::Papagayo, "rest", 0},
};

// Splits the formats by tool: both Rhubarb formats share the rows marked RhubarbTsv, so
// RhubarbJson needs none of its own.
bool IsPapagayo(Format f) { return f == Format::Papagayo; }

Cues Fail(int line, const char* what, const QString& detail = QString()) {
  Cues c;
  c.errorLine = line;
  c.error = detail.isEmpty() ? Str::T(what) : Str::T(what).arg(detail);
  return c;
}

int LineAt(const QByteArray& bytes, qsizetype offset) {
  return 1 + int(std::count(bytes.begin(), bytes.begin() + std::clamp<qsizetype>(offset, 0, bytes.size()), '\n'));
}

Cues Stopped() {
  Cues c;
  c.stopped = true;
  c.error = Str::T(Str::kMouthReadingStopped);
  return c;
}

// Whether a reading of `done` of `total` lines may go on (asked every 1024).
bool GoOn(const Going& going, qsizetype done, qsizetype total, int share = 90) {
  // At entry 1024 of 4096 the caller is told 1024 * 90 / 4096 = 22. The share of 90 leaves the
  // rest of the scale to the work after parsing.
  if (!going || done % 1024 != 0) return true;
  return going(int(done * share / std::max<qsizetype>(1, total)));
}

// Seconds as written by the tools: digits with an optional fraction, 0 or more.
bool Seconds(const QString& text, double* s) {
  bool ok = false;
  *s = text.toDouble(&ok);
  return ok && std::isfinite(*s) && *s >= 0;
}

QString SecondsText(double s) { return QString::number(s, 'f', 2); }

// A cue starting at `s` seconds after the last moment the bounds allow.
bool Beyond(double s, const Bounds& b) { return s * 1000 > b.lastMs; }
Cues FailBeyond(int line, double s, const Bounds& b) {
  Cues c;
  c.errorLine = line;
  c.error = Str::T(b.byMedium ? Str::kCueAfterMedium : Str::kCueAfterCeiling)
                .arg(SecondsText(s), SecondsText(b.lastMs / 1000.0));
  return c;
}
// Rounds to the nearest millisecond. Callers hold the time within the bounds first, as a huge
// number of seconds would not fit the int.
int Ms(double s) { return int(std::lround(s * 1000)); }

Cues TooLarge(const QString& path, qint64 bytes) {
  Cues c;
  // The size is rounded up to whole KiB, so a file one byte over the limit shows as 1025 against
  // 1024, not as equal to it.
  c.error = Str::T(Str::kCueTooLarge).arg(path).arg((bytes + 1023) / 1024).arg(kMaxFileBytes / 1024);
  return c;
}

Cues ParseTsv(const QByteArray& bytes, const Bounds& bounds, const Going& going) {
  Cues c;
  const QList<QByteArray> lines = bytes.split('\n');
  const QStringList shapes = Shapes(Format::RhubarbTsv);
  int lastLine = 0;
  for (int i = 0; i < lines.size(); ++i) {
    if (!GoOn(going, i, lines.size())) return Stopped();
    const QString line = QString::fromUtf8(lines[i]).trimmed();
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(QLatin1Char('\t'));
    Cue cue;
    double s = 0;
    if (parts.size() != 2) return Fail(i + 1, Str::kCueNotTwoFields);
    if (!Seconds(parts[0].trimmed(), &s)) return Fail(i + 1, Str::kCueBadTime, parts[0]);
    if (Beyond(s, bounds)) return FailBeyond(i + 1, s, bounds);
    cue.startMs = Ms(s);
    cue.shape = parts[1].trimmed();
    if (!shapes.contains(cue.shape)) return Fail(i + 1, Str::kCueBadShape, cue.shape);
    // Equal starts are let through; Targets then uses the later of the two cues.
    if (!c.cues.empty() && cue.startMs < c.cues.back().startMs) return Fail(i + 1, Str::kCueBackwards);
    c.cues.push_back(cue);
    lastLine = i + 1;
  }
  if (c.cues.empty()) return Fail(1, Str::kCueNone);
  // Rhubarb ends every file with a cue at rest: without it the file was cut.
  if (c.cues.back().shape != QLatin1String("X")) return Fail(lastLine, Str::kCueNoEnd);
  // The closing X only marks the end: it starts at endMs, so no frame falls to it.
  c.endMs = c.cues.back().startMs;
  return c;
}

// The line of each object directly inside the array that follows "mouthCues".
std::vector<int> CueLines(const QByteArray& bytes) {
  // Qt's parsed values carry no positions, so the raw text is walked a second time, for the line
  // numbers in messages alone.
  std::vector<int> lines;
  const qsizetype key = bytes.indexOf("\"mouthCues\"");
  if (key < 0) return lines;
  int depth = 0, line = LineAt(bytes, key);
  bool inString = false;
  // The quoted key is 11 characters long. The list's own bracket raises the depth to 1, so a brace
  // met at depth 1 opens a cue, and deeper ones are passed over.
  for (qsizetype i = key + 11; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    if (ch == '\n') ++line;
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '[' || ch == '{') {
      if (ch == '{' && depth == 1) lines.push_back(line);
      ++depth;
    } else if (ch == ']' || ch == '}') {
      if (--depth <= 0) break;
    }
  }
  return lines;
}

Cues ParseJson(const QByteArray& bytes, const Bounds& bounds, const Going& going) {
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
  if (err.error != QJsonParseError::NoError) return Fail(LineAt(bytes, err.offset), Str::kCueBadJson, err.errorString());
  const QJsonValue list = doc.object().value(QLatin1String("mouthCues"));
  if (!list.isArray()) return Fail(1, Str::kCueNoList);
  const std::vector<int> lines = CueLines(bytes);
  const QJsonArray cues = list.toArray();
  const QStringList shapes = Shapes(Format::RhubarbJson);
  // The JSON names of a cue's times, named as they are in the file (not texts).
  const QLatin1String startKey("start"), endKey("end");
  Cues c;
  for (qsizetype i = 0; i < cues.size(); ++i) {
    if (!GoOn(going, i, cues.size())) return Stopped();
    const int line = size_t(i) < lines.size() ? lines[size_t(i)] : 1;
    const QJsonObject o = cues[i].toObject();
    Cue cue;
    double start = 0, end = 0;
    if (!o.value(startKey).isDouble() || !Seconds(QString::number(o.value(startKey).toDouble()), &start))
      return Fail(line, Str::kCueBadTime, startKey);
    if (Beyond(start, bounds)) return FailBeyond(line, start, bounds);
    if (!o.value(endKey).isDouble() || !Seconds(QString::number(o.value(endKey).toDouble()), &end) || end < start)
      return Fail(line, Str::kCueBadTime, endKey);
    cue.startMs = Ms(start);
    cue.shape = o.value(QLatin1String("value")).toString();
    if (!shapes.contains(cue.shape)) return Fail(line, Str::kCueBadShape, cue.shape);
    // One millisecond of overlap is allowed for rounding: after an end of 500 a start of 499
    // passes and 498 is refused.
    if (!c.cues.empty() && cue.startMs < c.endMs - 1) return Fail(line, Str::kCueBackwards);
    c.cues.push_back(cue);
    // An end after the bounds is held there (below), after the check of the next start.
    c.endMs = Ms(std::min(end, bounds.lastMs / 1000.0 + 1));
  }
  if (c.cues.empty()) return Fail(lines.empty() ? 1 : lines.front(), Str::kCueNone);
  // With lastMs 10000 and a last end of 30 s the loop leaves 11000, cut to 10000 here. Cut inside
  // the loop, it would let a further cue at 10 s pass as if it did not overlap.
  c.endMs = std::min(c.endMs, bounds.lastMs);
  return c;
}

Cues ParseDat(const QByteArray& bytes, double fps, const Bounds& bounds, const Going& going) {
  const QList<QByteArray> lines = bytes.split('\n');
  if (lines.isEmpty() || QString::fromUtf8(lines[0]).trimmed() != QLatin1String("MohoSwitch1"))
    return Fail(1, Str::kCueNoMoho);
  // Written as a negated range so that NaN is refused too; the rate divides below.
  if (!(fps >= 1 && fps <= 240)) return Fail(1, Str::kCueBadRate);
  const QStringList shapes = Shapes(Format::Papagayo);
  Cues c;
  int lastFrame = 0;
  for (int i = 1; i < lines.size(); ++i) {
    if (!GoOn(going, i, lines.size())) return Stopped();
    const QString line = QString::fromUtf8(lines[i]).trimmed();
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2) return Fail(i + 1, Str::kCueNotTwoFields);
    bool ok = false;
    const int frame = parts[0].toInt(&ok);
    if (!ok || frame < 1 || frame > 10000000) return Fail(i + 1, Str::kCueBadFrame, parts[0]);
    // Frame 1 is time 0, so at 24 frames a second frame 25 starts at 1 s.
    const double start = (frame - 1) / fps;
    if (Beyond(start, bounds)) return FailBeyond(i + 1, start, bounds);
    if (!shapes.contains(parts[1])) return Fail(i + 1, Str::kCueBadShape, parts[1]);
    if (frame < lastFrame) return Fail(i + 1, Str::kCueBackwards);
    lastFrame = frame;
    c.cues.push_back({Ms(start), parts[1]});
  }
  if (c.cues.empty()) return Fail(std::max<int>(1, int(lines.size())), Str::kCueNone);
  // The last cue ends where the next frame would start: frame 25 at 24 a second ends at 25 / 24 s,
  // 1042 ms.
  c.endMs = std::min(Ms(lastFrame / fps), bounds.lastMs);
  return c;
}

}  // namespace

QStringList Shapes(Format f) {
  QStringList out;
  for (const Default& d : kDefaults)
    if (IsPapagayo(d.format) == IsPapagayo(f)) out << QString::fromLatin1(d.shape);
  return out;
}

// These are also the key names in the configuration: with another prefix, values saved before are
// no longer found and the defaults come back.
QString Key(Format f, const QString& shape) {
  return (IsPapagayo(f) ? QStringLiteral("Papagayo-") : QStringLiteral("Rhubarb-")) + shape;
}

Table DefaultTable() {
  Table t;
  for (const Default& d : kDefaults) t[Key(d.format, QString::fromLatin1(d.shape))] = d.percent;
  return t;
}

Table ReadTable(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot s = ini.Read();
  Table t = DefaultTable();
  // Walks the default keys, not the section, so unknown keys in the file are ignored. A value of
  // 150 becomes 100; text that is no whole number leaves the default.
  for (auto& [key, percent] : t) {
    bool ok = false;
    const int v = s.GetString(Str::Name(Str::kMouthSection), key, QString()).trimmed().toInt(&ok);
    if (ok) percent = std::clamp(v, 0, 100);
  }
  return t;
}

QString WriteTable(const QString& configPath, const Table& table) {
  QList<IniEdit> edits;
  for (const auto& [key, percent] : table)
    edits.append({Str::Name(Str::kMouthSection), key, QString::number(std::clamp(percent, 0, 100))});
  CIniFile ini;
  ini.SetFileName(configPath);
  return ini.WriteStrings(edits) ? QString() : ini.LastWriteError();
}

Format FormatOf(const QString& path) {
  if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) return Format::RhubarbJson;
  if (path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) return Format::Papagayo;
  return Format::RhubarbTsv;
}

Bounds BoundsFor(qint64 mediumMs, qint64 offsetMs) {
  Bounds b;
  b.byMedium = mediumMs > 0;
  const qint64 end = b.byMedium ? mediumMs : qint64(kCeilingMs);
  // Moves the end into the file's own time: a medium of 60000 with the file at 5000 gives 55000. A
  // negative offset does not lengthen the bound, and a file placed past the end gets 0. INT_MAX /
  // 2 leaves room for the small sums made with it later.
  b.lastMs = int(std::clamp<qint64>(end - std::max<qint64>(0, offsetMs), 0, INT_MAX / 2));
  return b;
}

Cues Parse(Format f, const QByteArray& bytes, double framesPerSecond, const Bounds& bounds, const Going& going) {
  switch (f) {
    case Format::RhubarbTsv: return ParseTsv(bytes, bounds, going);
    case Format::RhubarbJson: return ParseJson(bytes, bounds, going);
    case Format::Papagayo: return ParseDat(bytes, framesPerSecond, bounds, going);
  }
  return Fail(1, Str::kCueNone);
}

Cues ReadFile(const QString& path, double framesPerSecond, const Bounds& bounds, const Going& going) {
  const QFileInfo info(path);
  QFile f(path);
  // Not a plain file (a folder, a pipe): nothing is waited for.
  if (!info.isFile() || !f.open(QIODevice::ReadOnly)) return Fail(0, Str::kSoundUnreadable, path);
  if (f.size() > kMaxFileBytes) return TooLarge(path, f.size());
  // Asks for one byte over the limit, so a file that grew after the size check is still noticed
  // without reading all of it.
  const QByteArray bytes = f.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) return TooLarge(path, bytes.size());
  return Parse(FormatOf(path), bytes, framesPerSecond, bounds, going);
}

// Needs the cues in time order, as the parsers leave them. A cue holds until the next one starts,
// so a gap between two JSON cues keeps the earlier shape.
std::vector<double> Targets(const Cues& cues, Format f, const Table& table) {
  std::vector<double> out;
  if (!cues.Ok() || cues.cues.empty()) return out;
  // Rounded up: with 20 ms frames an end of 50 gives 3 frames, at 0, 20 and 40. An end of 0 gives
  // none.
  const int frames = (cues.endMs + VoiceMouth::kFrameMs - 1) / VoiceMouth::kFrameMs;
  // The index only moves forward, so the cues are gone through once for the whole curve.
  size_t k = 0;
  for (int i = 0; i < frames; ++i) {
    const int t = i * VoiceMouth::kFrameMs;
    while (k + 1 < cues.cues.size() && cues.cues[k + 1].startMs <= t) ++k;
    const auto it = table.find(Key(f, cues.cues[k].shape));
    // The mouth is closed before the first cue, and for a shape the table does not hold.
    const double v = t < cues.cues[k].startMs || it == table.end() ? 0.0 : it->second / 100.0;
    out.push_back(v);
  }
  return out;
}

}  // namespace MouthCues
