/*
 * Opens a shared library through the dynamic loader and looks functions up in it by name, keeping
 * the text of the first failure.
 */
#include "common/LoadedLibrary.h"

#include <dlfcn.h>
#include <link.h>

CLoadedLibrary::CLoadedLibrary(const char* soname) : m_soname(soname) {
  m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* error = ::dlerror();
    m_why = error ? error : m_soname;
  }
}

void* CLoadedLibrary::Symbol(const char* name) {
  if (!m_handle) return nullptr;
  void* symbol = ::dlsym(m_handle, name);
  // Later failed lookups leave the text alone, so Why() names the first one missing.
  if (!symbol && m_why.empty()) m_why = PathOfLibrary() + ": " + name + " is missing";
  return symbol;
}

// The file the loader took for the library.
std::string CLoadedLibrary::PathOfLibrary() const {
  link_map* map = nullptr;
  if (::dlinfo(m_handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) return map->l_name;
  return m_soname;
}
