#include "sequence/MusicPrepare.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>

namespace {
constexpr int kHeldTickMs = 5;
constexpr int kHeldTicks = 300;      // 1.5 s for the medium to reach the place
constexpr int kProbeTickMs = 1;
constexpr int kProbeTicks = 400;     // a medium that has not moved by then tells nothing
constexpr int kProbeSamples = 9;     // moving samples enough for a start
constexpr qint64 kProbeSpanMs = 300;
constexpr int kReturnTicks = 60;     // 300 ms to be held at the place again
constexpr qint64 kAtPlaceMs = 20;
constexpr qint64 kBackAtPlaceMs = 1;  // back from the probe: at the place itself, not where it stopped

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

CMusicPrepare::CMusicPrepare(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
  m_timer->setTimerType(Qt::PreciseTimer);
  connect(m_timer, &QTimer::timeout, this, &CMusicPrepare::Tick);
}

void CMusicPrepare::Start(CMediaService& media, MCIDEVICEID device, qint64 fromMs, qint64 toMs,
                          std::function<void()> ready) {
  Cancel();
  m_media = &media;
  m_device = device;
  m_fromMs = fromMs;
  m_toMs = toMs;
  m_ready = std::move(ready);
  m_phase = Phase::Held;
  m_ticks = 0;
  m_timer->start(kHeldTickMs);
}

void CMusicPrepare::Cancel() {
  m_timer->stop();
  m_phase = Phase::Idle;
  m_ready = nullptr;
  if (m_muted && m_media) m_media->SetMuted(m_device, false);
  m_muted = false;
}

qint64 CMusicPrepare::Position() const { return m_media->StatusPosition(m_device); }

void CMusicPrepare::Tick() {
  CMediaService& media = *m_media;
  const MCIDEVICEID device = m_device;
  ++m_ticks;
  switch (m_phase) {
    case Phase::Idle:
      m_timer->stop();
      return;
    case Phase::Held: {
      const bool known = media.StatusLength(device) > 0;
      const bool atPlace = known && qAbs(Position() - m_fromMs) <= kAtPlaceMs;
      if (!atPlace && m_ticks < kHeldTicks) return;
      if (!atPlace || !media.SetMuted(device, true)) return Finish();
      // Heard by nobody: resumed to see how long it takes to move.
      m_muted = true;
      m_start.Clear();
      m_phase = Phase::Probed;
      m_ticks = 0;
      m_resumedNs = SteadyNs();
      media.Resume(device);
      m_timer->start(kProbeTickMs);
      return;
    }
    case Phase::Probed: {
      const qint64 before = SteadyNs();
      const qint64 at = Position();
      m_start.Add((before + SteadyNs()) / 2, at);
      if (m_start.Moving(m_fromMs, kProbeSpanMs) < kProbeSamples && m_ticks < kProbeTicks) return;
      const qint64 started = m_start.StartNs(m_fromMs, kProbeSpanMs);
      if (started > 0) {
        const qint64 lagMs = (started - m_resumedNs + 500000) / 1000000;
        m_lagMs = int(std::clamp<qint64>(lagMs, 0, kLongestLagMs));
      }
      // Back to the place, held as before.
      media.Pause(device);
      // (A medium whose length was not known yet plays to its end.)
      media.Play(device, m_fromMs, m_toMs > 0 ? m_toMs : std::numeric_limits<qint32>::max());
      media.Pause(device);
      m_phase = Phase::Returned;
      m_ticks = 0;
      m_lastPosition = -1;
      m_timer->start(kHeldTickMs);
      return;
    }
    case Phase::Returned: {
      // Held when it reports the place on two looks in a row.
      const qint64 at = Position();
      const bool held = at == m_lastPosition && qAbs(at - m_fromMs) <= kBackAtPlaceMs;
      m_lastPosition = at;
      if (held || m_ticks >= kReturnTicks) Finish();
      return;
    }
  }
}

void CMusicPrepare::Finish() {
  std::function<void()> ready = std::move(m_ready);
  Cancel();
  if (ready) ready();
}
