// A gamepad through SDL's game controller interface, read when asked (from
// the recorder's 20 ms tick; SDL needs no window of its own and runs no
// thread for us). The first game controller present is used; when none is,
// or SDL cannot start (no udev, no input devices, the library not there),
// recording goes on with the other inputs and the reason is given once. The
// SDL library is loaded at the first Start, not when the program starts.
#pragma once

#include "record/GamepadMapping.h"

#include <QString>
#include <utility>
#include <vector>

struct _SDL_GameController;

class CGamepadInput {
 public:
  enum class State { Off, Ready, NoGamepad, NoSdl };

  CGamepadInput();
  ~CGamepadInput();
  CGamepadInput(const CGamepadInput&) = delete;
  CGamepadInput& operator=(const CGamepadInput&) = delete;

  // Starts SDL's game controller part and opens the first controller.
  State Start();
  void Stop();
  State Current() const { return m_state; }
  // Why there is no gamepad, in the language of the run: the first call after
  // a Start that found none; empty afterwards and when there is one.
  QString TakeNotice();
  // Why there is no gamepad now, in the language installed now (empty with one, or off).
  QString Notice() const;

  // The position each mapped axis gives now, as (channel index 0..15,
  // position); nothing without a gamepad. A controller pulled out is let go,
  // and the next controller attached is taken up.
  std::vector<std::pair<int, int>> Read(const GamepadMappings& mappings);

 private:
  bool OpenFirst();

  State m_state = State::Off;
  bool m_sdlStarted = false;
  bool m_noticeGiven = false;
  QString m_sdlError;
  _SDL_GameController* m_controller = nullptr;
};
