// The main window's side of the board connection (link/BoardHost.h).
#pragma once

#include "link/BoardHost.h"

#include <memory>

class CPelmoraDlg;

std::unique_ptr<CBoardHost> MakeBoardHost(CPelmoraDlg& dlg);
