// File-system steps of building files beside their targets and putting them
// in place, each reported as an error text (empty on success) in the system's
// words (strerror).
#pragma once

#include <QString>

// The system's words for an errno value.
QString ErrnoText(int e);

// A free name for a file being built in the folder of `path` (".<name>.tmp-<hex>").
QString TempPathBeside(const QString& path);
// Removes a file and the journal SQLite may have left beside it.
void RemoveWithJournal(const QString& path);
// Flushes a file's contents, or a folder's entries, to the disk.
QString SyncFile(const QString& path);
QString SyncFolderOf(const QString& path);
// Both names reach the same file (same device and inode).
bool SameFile(const QString& a, const QString& b);
// Both files hold the same bytes.
bool SameBytes(const QString& a, const QString& b);
// Gives the file `from` the name `to` unless something is there already (then
// `*exists` is set); `from` goes away. Never replaces anything.
QString MoveNoReplace(const QString& from, const QString& to, bool* exists);
// A second name `to` for the file `from` (a hard link). `*unsupported` is set
// when the file system has no hard links; `*exists` when `to` is taken.
QString LinkNoReplace(const QString& from, const QString& to, bool* exists, bool* unsupported);
// Renames `from` over `to` in one step.
QString RenameOver(const QString& from, const QString& to);
// Makes `bytes` the whole content of the file at `path`: written to a new
// file beside it (TempPathBeside, made with the permissions the umask gives,
// or the old file's), flushed to the disk and renamed over it, so that any
// failure leaves the old file whole and no other file behind, and a process
// killed midway leaves only a name of the program's own (sequence/
// WriteLeftovers.h). A symbolic link at `path` is followed: the file it leads
// to is replaced. `*created` tells whether the new file could be made.
QString ReplaceWholeFile(const QString& path, const QByteArray& bytes, bool* created);
