/*
 * Resolves the aubio functions by name into one process-wide table, which Load hands out by
 * pointer.
 */
#include "sound/AubioCalls.h"

#include "common/LoadedLibrary.h"

namespace Aubio {

namespace {

struct Loaded {
  Calls calls;
  bool ok = false;
  std::string why;
};

Loaded LoadOnce() {
  Loaded l;
  CLoadedLibrary library(kLibrary);
  Calls& c = l.calls;
  // The chain stops at the first function missing and leaves ok false, so Load withholds a partly
  // filled table.
  l.ok = library.Resolve("new_aubio_tempo", &c.newTempo) && library.Resolve("aubio_tempo_do", &c.tempoDo) &&
         library.Resolve("aubio_tempo_get_last_ms", &c.lastMs) &&
         library.Resolve("aubio_tempo_get_confidence", &c.confidence) &&
         library.Resolve("del_aubio_tempo", &c.delTempo) && library.Resolve("new_fvec", &c.newVector) &&
         library.Resolve("del_fvec", &c.delVector);
  l.why = library.Why();
  return l;
}

}  // namespace

const Calls* Load(std::string* why) {
  // A failure is kept too: later calls return null with the same reason, without another try.
  static const Loaded loaded = LoadOnce();
  if (!loaded.ok && why) *why = loaded.why;
  return loaded.ok ? &loaded.calls : nullptr;
}

}  // namespace Aubio
