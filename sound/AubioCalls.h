// The few aubio functions the beat finder uses, taken from the library when
// beats are first asked for. Debian's libaubio pulls in the whole codec tree
// (about 90 shared libraries): linked to the program, every start of the
// window would pay for a library only 检测节拍 uses.
#pragma once

#include <aubio/aubio.h>  // for the types and signatures only: nothing links to it

#include <string>

namespace Aubio {

inline constexpr char kLibrary[] = "libaubio.so.5";

struct Calls {
  decltype(&new_aubio_tempo) newTempo = nullptr;
  decltype(&aubio_tempo_do) tempoDo = nullptr;
  decltype(&aubio_tempo_get_last_ms) lastMs = nullptr;
  decltype(&aubio_tempo_get_confidence) confidence = nullptr;
  decltype(&del_aubio_tempo) delTempo = nullptr;
  decltype(&new_fvec) newVector = nullptr;
  decltype(&del_fvec) delVector = nullptr;
};

// The functions, loaded at the first call (once for the process, from any
// thread; the library stays loaded). Null when the library or one of the
// functions is missing: `why` then gets the loader's reason.
const Calls* Load(std::string* why);

}  // namespace Aubio
