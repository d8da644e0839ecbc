// "pelmora --import OLD.mdb NEW.mdb": converts a legacy Jet sequence file
// into a new sequence file without a window (and without a display).
#pragma once

// Whether the command line asks for it ("--import" or "--import=OLD.mdb").
bool IsImportCommand(int argc, char** argv);
// Runs it: 0 after a conversion (one line on standard output); otherwise
// non-zero and one line on standard error saying why, NEW not made.
int RunImportCommand(int argc, char** argv);
