#include "sound/AubioCalls.h"

#include <dlfcn.h>
#include <link.h>

namespace Aubio {

namespace {

struct Loaded {
  Calls calls;
  bool ok = false;
  std::string why;
};

// The file the loader took for the library.
std::string PathOf(void* library) {
  link_map* map = nullptr;
  if (::dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) return map->l_name;
  return kLibrary;
}

template <typename F>
bool Resolve(void* library, const char* name, F* f, std::string* why) {
  *f = reinterpret_cast<F>(::dlsym(library, name));
  if (!*f) *why = PathOf(library) + ": " + name + " is missing";
  return *f != nullptr;
}

Loaded LoadOnce() {
  Loaded l;
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    l.why = error ? error : kLibrary;
    return l;
  }
  Calls& c = l.calls;
  l.ok = Resolve(library, "new_aubio_tempo", &c.newTempo, &l.why) &&
         Resolve(library, "aubio_tempo_do", &c.tempoDo, &l.why) &&
         Resolve(library, "aubio_tempo_get_last_ms", &c.lastMs, &l.why) &&
         Resolve(library, "aubio_tempo_get_confidence", &c.confidence, &l.why) &&
         Resolve(library, "del_aubio_tempo", &c.delTempo, &l.why) &&
         Resolve(library, "new_fvec", &c.newVector, &l.why) && Resolve(library, "del_fvec", &c.delVector, &l.why);
  return l;
}

}  // namespace

const Calls* Load(std::string* why) {
  static const Loaded loaded = LoadOnce();
  if (!loaded.ok && why) *why = loaded.why;
  return loaded.ok ? &loaded.calls : nullptr;
}

}  // namespace Aubio
