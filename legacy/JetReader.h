// Reading a legacy Jet sequence file through libmdb, in the process that
// calls it. Only the helper pelmora-jetread is built with it (and libmdb):
// libmdb is not hardened against damaged files (a page of zeros can make it
// loop or crash), so the program reads through the helper
// (ReadJetSequence, legacy/JetReadProcess.h) and holds neither.
#pragma once

#include "legacy/JetFile.h"

// Every row of "DataTable", columns found by name, each value checked against
// its column's type ("时间" and the channels smallint, "总时间" long). Any
// problem (not a Jet file, an unknown version, an encrypted or damaged file,
// no "DataTable", a missing column, a cell that is empty or does not fit,
// naming its line and column) throws CEngineError whose description is the
// whole message for the operator (JetRefusal).
JetSequence ReadJetSequenceHere(const QString& path);
