// What a write killed midway leaves beside its file, and its removal. Every
// file the program replaces is built under a name of its own beside it,
// ".<name>.tmp-<hex>" (sequence/FileSteps.h), with SQLite's "-journal" beside
// that, and renamed over it once whole; a copy kept from a conversion is
// built as ".<name>.jet[.N].tmp-<hex>", a first config.ini as
// ".<name>.building.tmp-<hex>". A process killed before the rename
// leaves such files, which nothing else ever reads.
#pragma once

#include <QString>
#include <QStringList>

// Leftovers younger than this may still belong to a write going on (one that
// closed its file and is about to rename it).
inline constexpr int kLeftoverQuietSeconds = 60;

// Whether `fileName` (a name alone, no folder) is one of the program's own
// temporary names for the file named `target`.
bool IsWriteLeftoverName(const QString& fileName, const QString& target);

// Removes, in the folder of `path`, the program's leftovers of writes to
// `path` that are not in use: regular files (never links or folders) that no
// process holds open (where /proc tells) and that have not changed for
// kLeftoverQuietSeconds. Gives the names removed.
QStringList RemoveWriteLeftovers(const QString& path);
