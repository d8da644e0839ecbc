// The two ways pelmora-vboard runs: headless, logging to a file or standard
// output until SIGTERM or SIGINT (or the end of a single play), and with its
// window. Both return the process exit code: 0 when all went well, 1 when a
// played data file had format errors, 2 when the board could not start.
#pragma once

#include "tools/vboard/VboardOptions.h"

int RunHeadless(const VboardOptions& options);  // needs a QCoreApplication
int RunWindow(const VboardOptions& options);    // needs a QApplication
