// The command lines of other tools' files, without a window:
//   pelmora --import FILE NEW.mdb [--format K] [--fps N] [--tracks N]
//           [--us-range A-B] [--sequence NAME] [--apply-channels] [--channels FIRST-LAST]
//   pelmora --export SEQ.mdb OUT [--format csv|frames|vsa|fseq|blender] [--fps N] [--step MS]
// (legacy Jet files keep their own --import: legacy/ImportCommand.h.)
// Exit codes: 0 done; 1 refused, nothing written (the reason, with the byte
// offset or line, on standard error); 2 a usage error; 3 for an import of
// rows outside the board's or the channels' ranges (as for Jet files).
#pragma once

#include <QString>

class QCommandLineParser;

// The options --import takes beyond the Jet file's.
void AddInterchangeImportOptions(QCommandLineParser& parser);
// The import of a file that is not a Jet file: `from` into the new `to`.
int RunInterchangeImport(const QCommandLineParser& parser, const QString& from, const QString& to);

bool IsExportCommand(int argc, char** argv);
int RunExportCommand(int argc, char** argv);
// The options of --export, for the program's --help.
void AddExportOptions(QCommandLineParser& parser);
