/*
 * Converts a Jet file at the path first, then opens that path.
 */
#include "legacy/SequenceOpen.h"

#include "legacy/JetReader.h"

JetConversion OpenSequenceFile(const QString& path) {
  JetConversion done;
  if (IsJetFile(path)) done = ConvertJetFileInPlace(path);
  OpenSequenceDatabase(path);
  return done;
}
