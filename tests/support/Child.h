// Child processes of a test (the virtual board, the program's scripts).
#pragma once

class QProcess;

// Sends `sig` to the process only while it runs with a pid of its own, and
// says whether it was sent. A process that never started, or that already
// ended, has pid 0; kill() with 0 (or a negative pid) would signal the test's
// whole process group: the shell and ctest with it.
bool SignalChild(const QProcess& process, int sig);
