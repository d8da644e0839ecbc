// Opening a sequence file whatever it holds: a legacy Jet file is converted
// first (the original kept beside it), then opened like any sequence file.
#pragma once

#include "legacy/JetConvert.h"

#include <QString>

// As OpenSequenceDatabase(path), for a Jet file after ConvertJetFileInPlace.
// Returns what the conversion did (`converted` false for any other file).
// When the conversion fails, nothing has changed: the error is thrown and the
// open sequence stays open.
JetConversion OpenSequenceFile(const QString& path);
