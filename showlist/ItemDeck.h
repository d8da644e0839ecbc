// What a show's runner (showlist/ShowRunner.h) asks of whatever plays its
// items: the real one (showlist/ShowDeck.h) plays each through the one play
// session with its music; a test's records what it was asked. Calls come on
// the runner's thread; the deck calls back on it too.
#pragma once

#include "showlist/ShowFile.h"

#include <QString>
#include <functional>

class CItemDeck {
 public:
  virtual ~CItemDeck() = default;
  // Starts `item` from line 1, wrapping to it after its last row when
  // `loop`. False, with why, when it cannot be played (nothing then plays).
  virtual bool Play(const ShowItem& item, bool loop, QString* why) = 0;
  // Stops at once, as another item takes over (a row not yet written dropped).
  virtual void Interrupt() = 0;
  // The emergency stop's hold: every channel held where it stands; Ended follows at once.
  virtual void StopNow() = 0;
  // The row being played ends, then the home pose over the lead-in; then Ended.
  virtual void StopGraceful() = 0;
  // The pass being played ends (its last row held its time); then Ended.
  virtual void EndAfterPass() = 0;
  virtual bool IsPlaying() const = 0;
  // The pass being played, 1 for the first; 0 when nothing plays.
  virtual int Pass() const = 0;

  // The item ended: played once to its end, or stopped gracefully or after its pass.
  std::function<void()> onEnded;
};
