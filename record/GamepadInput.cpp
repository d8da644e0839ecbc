/*
 * Opens one game controller through SDL and turns its axes into channel positions on request.
 * Start brings SDL up and looks for a controller, Read polls it and changes over when one is
 * pulled out or attached, and Stop undoes Start. Read gives an empty list before Start and after
 * Stop.
 */
#include "record/GamepadInput.h"

#include "res/StringsRecord.h"

#include <SDL.h>

CGamepadInput::CGamepadInput() = default;

CGamepadInput::~CGamepadInput() { Stop(); }

CGamepadInput::State CGamepadInput::Start() {
  m_noticeGiven = false;
  // SDL counts subsystem starts and Stop() quits once, so a second Start must not initialise
  // again.
  if (!m_sdlStarted) {
    // No SDL window ever has the focus: take the controller's events anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      m_sdlError = QString::fromUtf8(SDL_GetError());
      return m_state = State::NoSdl;
    }
    m_sdlStarted = true;
  }
  return m_state = OpenFirst() ? State::Ready : State::NoGamepad;
}

// The controller is closed before its subsystem ends. A second call, as from the destructor after
// a stopped pass, finds nothing left to release.
void CGamepadInput::Stop() {
  if (m_controller) SDL_GameControllerClose(m_controller);
  m_controller = nullptr;
  if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  m_sdlStarted = false;
  m_state = State::Off;
}

bool CGamepadInput::OpenFirst() {
  SDL_GameControllerUpdate();
  // A controller that fails to open leaves the pointer null, and the search goes on with the next.
  for (int i = 0; i < SDL_NumJoysticks() && !m_controller; ++i)
    if (SDL_IsGameController(i)) m_controller = SDL_GameControllerOpen(i);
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
  SDL_GameControllerUpdate();
  if (m_controller && !SDL_GameControllerGetAttached(m_controller)) {
    SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
  }
  if (!m_controller && !OpenFirst()) return out;
  m_state = State::Ready;
  for (int a = 0; a < kGamepadAxes; ++a) {
    const AxisMapping& m = mappings[size_t(a)];
    if (m.channel < 1 || m.channel > 16) continue;
    // Adding `a` works because the mappings keep SDL's own axis order, sticks first and triggers
    // last.
    const int value = SDL_GameControllerGetAxis(m_controller, SDL_GameControllerAxis(SDL_CONTROLLER_AXIS_LEFTX + a));
    out.emplace_back(m.channel - 1, AxisPosition(m, a, value));
  }
  return out;
}
