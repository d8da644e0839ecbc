// Mouth cues made by lip-sync tools, read instead of the sound:
//   - Rhubarb Lip Sync's TSV: one cue a line, "<seconds>\t<shape>", shapes
//     A..H and X; each cue lasts until the next, the last (X) ends the file;
//   - Rhubarb Lip Sync's JSON: {"mouthCues": [{"start": s, "end": s,
//     "value": shape}, ...]};
//   - Papagayo's MOHO switch file (.dat): "MohoSwitch1", then one
//     "<frame> <shape>" a line, frame 1 at time 0, at a frame rate the
//     operator gives (Papagayo's own default is 24); the last cue lasts one
//     frame.
// Each shape becomes an opening 0..1 through the mouth table, which is kept
// in config.ini in a section of its own ("口型"), one key per shape and tool
// ("Rhubarb-A", "Papagayo-AI"), in percent 0..100. A file with anything
// wrong or missing is refused as a whole, with the number of the wrong line
// (1 = the first line) and what is wrong with it.
//
// A file is bounded before anything is made of it: at most kMaxFileBytes,
// and no cue starting after the last moment the sound can have (the
// medium's end, or kCeilingMs when there is no medium); the last cue's end
// is cut there. So no file, however its numbers run, gives a curve longer
// than the medium or the ceiling.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace MouthCues {

enum class Format { RhubarbTsv, RhubarbJson, Papagayo };

// Shape names of each tool, in the table's order.
QStringList Shapes(Format f);
// Shape key ("Rhubarb-A") -> percent.
using Table = std::map<QString, int>;
Table DefaultTable();
QString Key(Format f, const QString& shape);

// The table from config.ini's section: a missing or unreadable value keeps
// its default; values are held within 0..100.
Table ReadTable(const QString& configPath);
// Writes every key of the table (every other byte of the file stays).
// Returns why the file was not written, empty when it was.
QString WriteTable(const QString& configPath, const Table& table);

// The largest lip-sync file read (1 MiB: an hour of Rhubarb's TSV at ten
// cues a second is about 400 KiB).
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;
// The latest a cue may start without a medium: an hour, as far as a file
// can be placed on the media's clock.
inline constexpr int kCeilingMs = 3600 * 1000;

// The last moment, in the file's own time, that a cue may start at.
struct Bounds {
  int lastMs = kCeilingMs;
  bool byMedium = false;  // lastMs is where the medium ends (else the ceiling)
};
// Bounds for a file placed at media time `offsetMs` on a medium of
// `mediumMs` (0: no medium, or its length not known).
Bounds BoundsFor(qint64 mediumMs, qint64 offsetMs);

// Told how far a reading has come (percent) and asked whether to go on.
using Going = std::function<bool(int percent)>;

struct Cue {
  int startMs = 0;
  QString shape;
};
struct Cues {
  std::vector<Cue> cues;  // in time order
  int endMs = 0;          // when the last cue ends
  int errorLine = 0;      // the wrong line; 0 with an error: the file as a whole
  QString error;          // what is wrong, empty when read whole
  bool stopped = false;   // the reading was stopped (Going said no)
  bool Ok() const { return error.isEmpty(); }
};

// The format of a file by its name (".tsv", ".json", ".dat"; other: TSV).
Format FormatOf(const QString& path);
Cues Parse(Format f, const QByteArray& bytes, double framesPerSecond = 24.0, const Bounds& bounds = Bounds(),
           const Going& going = Going());
// The file at `path` (its format by its name) read and parsed: refused as a
// whole, with the limit named, when it is larger than kMaxFileBytes, and when
// it is not a readable file.
Cues ReadFile(const QString& path, double framesPerSecond, const Bounds& bounds, const Going& going = Going());

// The target opening 0..1 of every 20 ms frame from 0 to the end: each frame
// takes the cue in force at its start.
std::vector<double> Targets(const Cues& cues, Format f, const Table& table);

}  // namespace MouthCues
