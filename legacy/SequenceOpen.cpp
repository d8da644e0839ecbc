/*
 * Converts a Jet file in place, then opens the same path.
 */
#include "legacy/SequenceOpen.h"

#include "legacy/JetFile.h"

JetConversion OpenSequenceFile(const QString& path) {
  JetConversion done;
  if (IsJetFile(path)) done = ConvertJetFileInPlace(path);
  OpenSequenceDatabase(path);
  return done;
}
