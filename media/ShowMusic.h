// The music of a run without the window (--play, a show's items): one medium
// through a media service, and its player's state as the play session sees
// it (play/PlayHost.h). The session decides when it is held, resumed and
// paused; this only does it and remembers what it did.
#pragma once

#include "media/MediaService.h"
#include "play/PlayHost.h"

#include <QString>
#include <functional>
#include <memory>

class CShowMusic {
 public:
  using Factory = std::function<std::unique_ptr<CMediaService>()>;
  // `factory` makes the media service when it is first needed; empty: the
  // audio-only one (no display).
  explicit CShowMusic(Factory factory = {});
  ~CShowMusic();  // the medium closed

  // The service, made at the first call.
  CMediaService& Service();
  // Opens `path` (the medium before closed) as chosen but not held; false
  // when the service could not open it.
  bool Open(const QString& path);
  // No medium goes with the rows any more.
  void Close();

  PlayerNow Now() const;
  void Hold();    // opened for playing: held at its place, not moving
  void Toggle();  // a held medium resumes, a playing one pauses
  void Pause();   // paused, and prepared afresh when playback starts again
  // The position while it plays, ms; 0 otherwise.
  qint64 PlayingMs() const;

 private:
  Factory m_factory;
  std::unique_ptr<CMediaService> m_service;
  MCIDEVICEID m_device = 0;
  PlayerNow::State m_state = PlayerNow::None;
};
