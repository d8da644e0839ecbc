// A shared library opened when a command first needs it, instead of linked to
// the program: what it pulls in is then no part of a start. Its functions are
// resolved by name; the first one missing (or the loader's refusal) is kept
// as the reason. The library stays loaded for the process.
#pragma once

#include <string>

class CLoadedLibrary {
 public:
  explicit CLoadedLibrary(const char* soname);
  bool IsOpen() const { return m_handle != nullptr; }
  // Sets *f to the named function; false (and the reason kept) when it is
  // missing, or when the library did not open.
  template <typename F>
  bool Resolve(const char* name, F* f) {
    *f = reinterpret_cast<F>(Symbol(name));
    return *f != nullptr;
  }
  // The loader's reason the library did not open, or "<file>: <name> is
  // missing" for the first function not found; empty while all is well.
  const std::string& Why() const { return m_why; }

 private:
  void* Symbol(const char* name);
  std::string PathOfLibrary() const;
  void* m_handle = nullptr;
  std::string m_soname;
  std::string m_why;
};
