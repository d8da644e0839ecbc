// Legacy sequence files: Access (Jet 3 or Jet 4) databases whose table
// "DataTable" holds the sequence, as the old program stored it. What the
// program itself knows of them without reading one: whether a file is one
// (its header), what a read gives, and the operator's message for a file
// that was not converted. Reading one takes libmdb, which only the helper
// pelmora-jetread links (legacy/JetReader.h); the program reaches it through
// legacy/JetReadProcess.h.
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

// The operator's message for a file that was not converted, `why` a sentence:
// "无法转换“<path>”：<why>文件没有改动。"
QString JetRefusal(const QString& path, const QString& why);
