// "pelmora --play FILE [options]": the run with no window. Without --media
// it runs under a QCoreApplication and loads no platform plugin; music needs
// the media layer's window classes, so with --media it runs under a
// QApplication on Qt's offscreen platform (never a display's).
#pragma once

bool IsPlayCommand(int argc, char** argv);
// The exit code: 0 after the last row or on SIGTERM/SIGINT, 1 when the file
// cannot be opened or played, 2 on a usage error.
int RunPlayCommand(int argc, char** argv);
