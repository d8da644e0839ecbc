// Converting legacy Jet sequence files into the program's sequence files
// (SQLite, the table of SequenceTableStatement()), keeping the original.
// Every failure throws CEngineError with the operator's message and leaves
// the original, and every other file, as it was.
#pragma once

#include "legacy/JetRowCheck.h"
#include "sequence/SequenceDb.h"

#include <QString>
#include <vector>

struct JetConversion {
  bool converted = false;  // false: the file was not a Jet file; nothing was done
  QString path;            // the file, now a sequence file
  QString backupPath;      // where the original is now
  int rows = 0;
  std::vector<MotionRecord> records;  // the rows converted, in order
};

// Converts the Jet file at `path` where it is: the original takes the name
// "<path>.jet" (or ".jet.1", ".jet.2"..., never replacing anything) and a new
// sequence file with the same rows, in the same order, takes `path`.
//
// Crash safety: the new file is built whole under a temporary name and
// flushed; then the original gets its backup name as a second name (a hard
// link, flushed), and only then the new file is renamed over `path` (flushed).
// At every moment `path` holds either the untouched original or the whole new
// file, and once it holds the new file the backup holds the original. A crash
// after the link and before the rename leaves the original under both names;
// converting again reuses that backup name. On a file system without hard
// links the backup is a flushed copy (made under a temporary name and renamed
// into place) instead, with the same guarantee.
JetConversion ConvertJetFileInPlace(const QString& path);

// Converts the Jet file `from` into a new sequence file `to`, which must not
// exist; `from` is not touched. `to` appears whole or not at all. Returns the
// number of rows, and puts them in `rows` when given.
int ImportJetFile(const QString& from, const QString& to, std::vector<MotionRecord>* rows = nullptr);

// Writes a new sequence file holding `rows` in order at `path`, which must not
// exist, and flushes it. On failure throws with the system's or the engine's
// text and leaves no file. `modeLike`: a file whose permissions (and owner,
// where allowed) the new file takes; empty for the defaults.
void WriteSequenceFile(const QString& path, const std::vector<MotionRecord>& rows,
                       const QString& modeLike = QString());

// The backup name for the original at `path`: the first of "<path>.jet",
// "<path>.jet.1", ... that is free, or that already holds the original (the
// same file, or the same bytes: a conversion interrupted after that step).
// Gives the original that name (a hard link, or with `hardLink` false or
// unsupported a copy) unless it already has it; returns the name. `*created`
// tells whether the name was made now.
QString PlaceJetBackup(const QString& path, bool hardLink = true, bool* created = nullptr);

// For tests of interrupted conversions: called after each step ("built",
// "backup", "renamed") of ConvertJetFileInPlace.
void SetJetConversionProbe(void (*probe)(const char* step));
