// How a refused write to the sequence file reaches the operator: what failed,
// that nothing of the step was made, and why, in the window's language (the
// engine's own English text only where no reason of ours fits).
#pragma once

#include "app/EngineError.h"

#include <QString>

// Why the engine failed, in the operator's words: the disk is full, the file
// is read-only, busy, damaged ...; the engine's own text for anything else.
QString EngineReason(const CEngineError& e);
// The failure of a write to the sequence file at `path`, rolled back whole.
CEngineError WriteFailed(const QString& path, const CEngineError& e);
