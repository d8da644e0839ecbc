// Telling a running virtual board (pelmora-vboard --link PATH) to open a data
// file the program has just written. The board listens on a local socket
// beside its link, PATH + ".open", that only its own user may connect to. A
// request is one line: the absolute path of a "data_H.bin" (or a board's
// "data_H_k.bin") in UTF-8, ended by a line feed; the answer is one line,
// "ok" or "refused: " and why. The board opens nothing but an existing data
// file (CheckDataFileToOpen) and runs nothing.
#pragma once

#include <QString>

inline constexpr int kMaxOpenRequestBytes = 4096;            // a request's line, its line feed included
inline constexpr qint64 kMaxOpenDataFileBytes = 16 << 20;    // far above 5000 rows of 16 channels

// The socket of the board whose link is `link`.
QString BoardOpenSocketFor(const QString& link);

// The socket of the virtual board on `port` when `port` is the link of a
// board that is running (the link leads to its terminal) and listening (the
// socket is there); empty otherwise.
QString RunningBoardSocket(const QString& port);

// Why `path` is not a data file a board may be asked to open; empty when it is.
QString CheckDataFileToOpen(const QString& path);

// Asks the board listening on `socket` to open `binPath`. Empty when it did,
// else why not (the board's refusal, or why it could not be asked).
QString AskBoardToOpen(const QString& socket, const QString& binPath, int timeoutMs = 2000);
