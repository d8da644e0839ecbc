// The main window's side of the board connection (link/BoardHost.h).
#pragma once

#include "link/BoardHost.h"

#include <memory>

class CBoardWriter;
class CPelmoraDlg;

// Board 1's (the window's own writer) when `writer` is null, else that board's.
std::unique_ptr<CBoardHost> MakeBoardHost(CPelmoraDlg& dlg, CBoardWriter* writer = nullptr);
