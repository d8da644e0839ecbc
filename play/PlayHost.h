// What a play session (play/PlaySession.h) asks of whatever shows it: the
// window's automatic playback, or show mode. The host has the rows, the media
// player of the music alongside, and shows the row being played and the end;
// everything else (when rows go out, when the music is prepared, started,
// followed, set back) is the session's. Calls come on the host's thread.
#pragma once

#include "media/MediaService.h"
#include "sequence/PlaybackEngine.h"

#include <vector>

// The media player as the host keeps it.
struct PlayerNow {
  enum State {
    None,     // no medium goes with the rows
    Stopped,  // chosen but not held: opened and prepared before the first row
    Paused,   // held: set to the line's place and resumed at the board's first move
    Playing,  // already playing when playback starts: the toggle pauses it
  };
  State state = None;
  CMediaService* media = nullptr;
  MCIDEVICEID device = 0;
  qint64 toMs = 0;  // where the medium's play range ends
};

class CPlayHost {
 public:
  virtual ~CPlayHost() = default;

  // The rows in order, as the board gets them (eased rows with their sub-moves).
  virtual std::vector<PlayRow> PlayRows() = 0;

  // The media player now.
  virtual PlayerNow Player() = 0;
  // A Stopped player opens its medium, held (Paused) and not moving.
  virtual void OpenPlayer() = 0;
  // The player's play/pause toggle: a held medium resumes, a playing one pauses.
  virtual void TogglePlayer() = 0;
  // The player pauses a medium that plays or is held (playback stopped).
  virtual void PausePlayer() = 0;

  // Row `line` went out with `pose` (a sub-move's, for an eased row) and
  // the line's step time; `next` is the line sent next (-1: none, played once).
  virtual void RowPlayed(int line, const Pose& pose, int stepTimeMs, int next) = 0;
  // Played once to its end; the host stops the session (Stop) as it stops it.
  virtual void PlayEnded() = 0;
};
