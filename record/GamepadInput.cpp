#include "record/GamepadInput.h"

#include "common/LoadedLibrary.h"

#include "res/StringsRecord.h"

#include <SDL.h>  // for the types and signatures only: the library is loaded when first used

namespace {

// The SDL functions the gamepad uses, from the library loaded at the first
// Start (SDL and what it pulls in, about 15 shared libraries, are no part of
// a start of the window). Null when it cannot be loaded, `why` then says why.
struct SdlCalls {
  decltype(&SDL_SetHint) setHint = nullptr;
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&SDL_GetError) getError = nullptr;
  decltype(&SDL_NumJoysticks) numJoysticks = nullptr;
  decltype(&SDL_IsGameController) isGameController = nullptr;
  decltype(&SDL_GameControllerOpen) open = nullptr;
  decltype(&SDL_GameControllerClose) close = nullptr;
  decltype(&SDL_GameControllerUpdate) update = nullptr;
  decltype(&SDL_GameControllerGetAttached) attached = nullptr;
  decltype(&SDL_GameControllerGetAxis) axis = nullptr;
};

constexpr char kSdlLibrary[] = "libSDL2-2.0.so.0";

struct LoadedSdl {
  SdlCalls calls;
  bool ok = false;
  QString why;
};

LoadedSdl LoadSdlOnce() {
  LoadedSdl l;
  CLoadedLibrary library(kSdlLibrary);
  SdlCalls& c = l.calls;
  l.ok = library.Resolve("SDL_SetHint", &c.setHint) && library.Resolve("SDL_InitSubSystem", &c.initSubSystem) &&
         library.Resolve("SDL_QuitSubSystem", &c.quitSubSystem) && library.Resolve("SDL_GetError", &c.getError) &&
         library.Resolve("SDL_NumJoysticks", &c.numJoysticks) &&
         library.Resolve("SDL_IsGameController", &c.isGameController) &&
         library.Resolve("SDL_GameControllerOpen", &c.open) && library.Resolve("SDL_GameControllerClose", &c.close) &&
         library.Resolve("SDL_GameControllerUpdate", &c.update) &&
         library.Resolve("SDL_GameControllerGetAttached", &c.attached) &&
         library.Resolve("SDL_GameControllerGetAxis", &c.axis);
  l.why = QString::fromLocal8Bit(library.Why().c_str());
  return l;
}

// Loaded once for the process; the library stays loaded.
const SdlCalls* Sdl(QString* why) {
  static const LoadedSdl loaded = LoadSdlOnce();
  if (!loaded.ok && why) *why = loaded.why;
  return loaded.ok ? &loaded.calls : nullptr;
}

}  // namespace

CGamepadInput::CGamepadInput() = default;

CGamepadInput::~CGamepadInput() { Stop(); }

CGamepadInput::State CGamepadInput::Start() {
  m_noticeGiven = false;
  if (!m_sdlStarted) {
    const SdlCalls* sdl = Sdl(&m_sdlError);
    if (!sdl) return m_state = State::NoSdl;
    // No SDL window ever has the focus: take the controller's events anyway.
    sdl->setHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (sdl->initSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      m_sdlError = QString::fromUtf8(sdl->getError());
      return m_state = State::NoSdl;
    }
    m_sdlStarted = true;
  }
  return m_state = OpenFirst() ? State::Ready : State::NoGamepad;
}

// Everything below runs only once SDL started, so its functions are there.
void CGamepadInput::Stop() {
  const SdlCalls* sdl = m_sdlStarted ? Sdl(nullptr) : nullptr;
  if (m_controller) sdl->close(m_controller);
  m_controller = nullptr;
  if (m_sdlStarted) sdl->quitSubSystem(SDL_INIT_GAMECONTROLLER);
  m_sdlStarted = false;
  m_state = State::Off;
}

bool CGamepadInput::OpenFirst() {
  const SdlCalls* sdl = Sdl(nullptr);
  sdl->update();
  for (int i = 0; i < sdl->numJoysticks() && !m_controller; ++i)
    if (sdl->isGameController(i)) m_controller = sdl->open(i);
  return m_controller != nullptr;
}

QString CGamepadInput::TakeNotice() {
  if (m_noticeGiven || (m_state != State::NoGamepad && m_state != State::NoSdl)) return {};
  m_noticeGiven = true;
  return Notice();
}

QString CGamepadInput::Notice() const {
  if (m_state == State::NoSdl) return Str::T(Str::kGamepadNoSdl).arg(m_sdlError);
  return m_state == State::NoGamepad ? Str::T(Str::kGamepadNone) : QString();
}

std::vector<std::pair<int, int>> CGamepadInput::Read(const GamepadMappings& mappings) {
  std::vector<std::pair<int, int>> out;
  if (!m_sdlStarted) return out;
  const SdlCalls* sdl = Sdl(nullptr);
  sdl->update();
  if (m_controller && !sdl->attached(m_controller)) {
    sdl->close(m_controller);
    m_controller = nullptr;
  }
  if (!m_controller && !OpenFirst()) return out;
  m_state = State::Ready;
  for (int a = 0; a < kGamepadAxes; ++a) {
    const AxisMapping& m = mappings[size_t(a)];
    if (m.channel < 1 || m.channel > 16) continue;
    const int value = sdl->axis(m_controller, SDL_GameControllerAxis(SDL_CONTROLLER_AXIS_LEFTX + a));
    out.emplace_back(m.channel - 1, AxisPosition(m, a, value));
  }
  return out;
}
