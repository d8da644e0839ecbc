// The song a sequence was made with, kept in the sequence file in a table of
// its own beside "DataTable": "Song", one row of "路径" (the song's path as
// it was opened). Readers of "DataTable" never look at it; a copy of the
// file (Save as) carries it along. The table is made when a song is first
// kept; a file without it names no song, and reading it changes nothing.
#pragma once

#include <QString>

struct sqlite3;

// The song the file names; empty when the table is missing, empty, or holds
// anything but a text.
QString ReadSongPath(sqlite3* db);

// Keeps `path` as the file's song in one transaction. Nothing is written when
// the file names that song already. The path only ever reaches the engine as
// a bound parameter. Throws CEngineError, with the file as it was, when the
// engine fails.
void WriteSongPath(sqlite3* db, const QString& path);
