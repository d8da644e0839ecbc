// The window's side of opening a legacy Jet file.
#pragma once

#include "legacy/JetConvert.h"

class QWidget;

// After a converted file was opened: one message naming the file, its rows
// and where the original is now. Nothing when nothing was converted.
void TellJetConversion(QWidget* parent, const JetConversion& done);
