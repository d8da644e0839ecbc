// Legacy sequence files: Access (Jet 3 or Jet 4) databases whose table
// "DataTable" holds the sequence, as the old program stored it. They are only
// ever read here (through libmdb), never written.
#pragma once

#include "sequence/SequenceDb.h"

#include <QString>
#include <vector>

enum class JetKind {
  NotJet,      // no "Standard Jet DB" at offset 4 (an SQLite file, say)
  Jet3,        // version 0: 2 KB pages, names in a code page
  Jet4,        // version 1: 4 KB pages, names in UTF-16
  Unsupported  // "Standard Jet DB" with a version this program does not read
};

struct JetSniff {
  JetKind kind = JetKind::NotJet;
  quint32 version = 0;  // the header's version word
};

// Looks at the file's first 24 bytes only. A file that cannot be read, or is
// shorter than that, is NotJet.
JetSniff SniffJetFile(const QString& path);
inline bool IsJetFile(const QString& path) { return SniffJetFile(path).kind != JetKind::NotJet; }

struct JetSequence {
  JetKind kind = JetKind::NotJet;
  std::vector<MotionRecord> rows;  // in the table's stored order, "总时间" included
};

// Every row of "DataTable", columns found by name, each value checked against
// its column's type ("时间" and the channels smallint, "总时间" long). Any
// problem (not a Jet file, an unknown version, an encrypted or damaged file,
// no "DataTable", a missing column, a cell that is empty or does not fit,
// naming its line and column) throws CEngineError whose description is the
// whole message for the operator: "无法转换“<path>”：<why>文件没有改动。"
//
// Reads in this process through libmdb, which is not hardened against
// damaged files (a page of zeros can make it loop or crash): the program
// calls ReadJetSequence (legacy/JetReadProcess.h), which runs this in the
// helper pelmora-jetread.
JetSequence ReadJetSequenceHere(const QString& path);

// The operator's message for a file that was not converted, `why` a sentence.
QString JetRefusal(const QString& path, const QString& why);
