// An error of the sequence database engine. Engine operations throw it; the
// command dispatch catches it like a framework catches an error escaping a
// message handler: a stop box with the engine's description, and the rest of
// the handler does not run.
#pragma once

#include <QString>

struct CEngineError {
  QString description;  // the engine's own text; may be empty
  int code = 0;         // the engine's result code (SQLite's); 0 when the engine did not fail
};
