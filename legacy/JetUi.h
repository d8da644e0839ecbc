// The window's side of opening a legacy Jet file.
#pragma once

#include "legacy/JetConvert.h"

class QWidget;

// As OpenSequenceFile(path), while the helper reads a Jet file: a progress
// dialog over `window` whose 取消 stops the helper (the file is then not
// converted and nothing changes); the window goes on painting and its timers
// go on ticking meanwhile.
JetConversion OpenSequenceFileShowingProgress(QWidget* window, const QString& path);

// After a converted file was opened: one message naming the file, its rows
// and where the original is now, and the first lines whose values lie outside
// the channels' limits (the ranges of `window`'s channel sliders), the
// board's 0..250 or 120..5000 ms (RowsOutsideLimits), with a count of all.
// The file stays converted and open, so that they can be mended. Nothing
// when nothing was converted.
void TellJetConversion(QWidget* window, const JetConversion& done);
