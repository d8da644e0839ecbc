// What motion from the sound needs from the program: the open medium, the
// channels' settings, the timeline's selection, the beat grid, and the one
// way its result reaches the rows. The main window answers
// (sound/SoundGlue.cpp); the sound tools know nothing of it.
#pragma once

#include "config/ChannelConfig.h"
#include "sound/MouthPass.h"
#include "timeline/BeatGrid.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class CSoundHost {
 public:
  virtual ~CSoundHost() = default;
  virtual QString MediaPath() = 0;  // the chosen medium, empty when none
  virtual QString ConfigPath() = 0;
  // Every channel of the boards there: board 1's 16, then 17, 18, ... (16 a board).
  virtual std::vector<ChannelConfig> Channels() = 0;
  // The span (media ms, from..to) of the timeline's selected block, if any.
  virtual std::optional<std::pair<qint64, qint64>> SelectionSpan() = 0;
  // Puts a found grid into the timeline's beat grid, editable there as a typed one.
  virtual void AcceptGrid(const BeatGrid& grid) = 0;
  // Merges the pass into the rows as one step of 撤销/重做; returns why it
  // could not, empty when it did.
  virtual QString ApplyPass(const MouthPass& pass) = 0;
  // Shows on the timeline the path the pass would give its channel, over
  // the rows as they are (nothing is written); nullptr takes it away.
  virtual void ShowProposal(const MouthPass* pass) = 0;
};
