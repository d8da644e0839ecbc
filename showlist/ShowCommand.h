// "pelmora --show SHOW.json [options]": a show run with no window, under a
// QCoreApplication (the music through the audio-only media service).
#pragma once

bool IsShowCommand(int argc, char** argv);
// The exit code: 0 on SIGTERM/SIGINT, 1 when the show file is refused or
// the port cannot be opened, 2 on a usage error.
int RunShowCommand(int argc, char** argv);
