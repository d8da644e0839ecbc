// "pelmora --import OLD.mdb NEW.mdb": converts a legacy Jet sequence file
// into a new sequence file without a window (and without a display).
#pragma once

// Whether the command line asks for it ("--import" or "--import=OLD.mdb").
bool IsImportCommand(int argc, char** argv);
// Runs it. After a conversion, one line on standard output and NEW made, and
// the exit code 0; or kImportRowsToCheck when lines hold values the program
// never stores (legacy/JetRowCheck.h, against config.ini where the program
// finds it), NEW made all the same (the rows as they were, to be mended in
// the window) and one line on standard error naming every such line.
// Otherwise no NEW, one line on standard error saying why, and 1 (2 for a
// usage error).
int RunImportCommand(int argc, char** argv);

inline constexpr int kImportRowsToCheck = 3;
