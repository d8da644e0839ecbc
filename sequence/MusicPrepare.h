// Readies the chosen medium before playback's first row, on the thread the
// media live on (the window's, or show mode's only one), so that the toggle at the board's
// first move starts the music at once and in step:
//   1. held: the medium, told to play from the start line's place and paused,
//      is waited for until it reports that place (at most 1.5 s; a medium not
//      ready by then is started as it is);
//   2. probed: with its sound off it is resumed and its position sampled
//      every millisecond until it has clearly moved; the time from the resume
//      to when it really started moving (CMusicStartEstimate) is the medium's
//      start-up lag, which the playback engine then sends the toggle early by;
//   3. held again at the place, and its sound back on.
// A service that cannot silence a device skips the probe (nothing may be
// heard before the first row); a probe that sees no clear start keeps the
// lag learned before. The lag is never negative nor above kLongestLagMs.
#pragma once

#include "media/MediaService.h"
#include "sequence/MusicStart.h"

#include <QObject>
#include <functional>

class QTimer;

class CMusicPrepare : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLongestLagMs = 250;

  explicit CMusicPrepare(QObject* parent);
  // `device` of `media` has been told to play from `fromMs` to `toMs` and
  // paused; `ready` runs once it is ready (never from inside this call).
  void Start(CMediaService& media, MCIDEVICEID device, qint64 fromMs, qint64 toMs, std::function<void()> ready);
  // Playback ended while preparing: the sound is back on, nothing runs.
  void Cancel();
  // The start-up lag learned last, ms (0 before the first probe).
  int LagMs() const { return m_lagMs; }

 private:
  enum class Phase { Idle, Held, Probed, Returned };
  void Tick();
  void Finish();
  qint64 Position() const;

  CMediaService* m_media = nullptr;
  MCIDEVICEID m_device = 0;
  qint64 m_toMs = 0;
  QTimer* m_timer;
  Phase m_phase = Phase::Idle;
  qint64 m_fromMs = 0;
  int m_ticks = 0;
  qint64 m_resumedNs = 0;
  qint64 m_lastPosition = -1;
  bool m_muted = false;
  int m_lagMs = 0;
  CMusicStartEstimate m_start;
  std::function<void()> m_ready;
};
