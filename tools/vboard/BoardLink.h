// The fixed name under which scripts and the program find the board: a
// symlink to the board's pseudo-terminal.
#pragma once

#include <QString>

// Makes `path` a symlink to `target`. A link left behind whose target is gone
// is replaced; a link whose target is there (another board, most likely) and
// anything that is not a link are left alone and refused with `error`.
bool PlaceLink(const QString& path, const QString& target, QString* error);

// Removes `path` if it is still a symlink to `target`; a link some other
// board has put there since is left alone.
bool RemoveLinkIfOurs(const QString& path, const QString& target);
