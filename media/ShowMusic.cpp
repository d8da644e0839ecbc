/*
 * Keeps one medium open on a service made at first need, paired with a play state the play session
 * reads through Now. Open must come before Toggle or Pause, which use the service unchecked. Hold
 * changes only the remembered state; the session itself moves and pauses the device.
 */
#include "media/ShowMusic.h"

#include <limits>

namespace {
// No play range is set: the medium plays to its end.
constexpr qint64 kToTheEnd = std::numeric_limits<qint32>::max();
}  // namespace

CShowMusic::CShowMusic(Factory factory) : m_factory(std::move(factory)) {}

CShowMusic::~CShowMusic() { Close(); }

CMediaService& CShowMusic::Service() {
  if (!m_service) m_service = m_factory ? m_factory() : CreateAudioMediaService();
  return *m_service;
}

bool CShowMusic::Open(const QString& path) {
  Close();
  m_device = Service().Open(path);
  m_service->SetTimeFormatMs(m_device);
  // Set even when the open failed: device 0 then counts as a chosen medium, and Now still reports
  // it.
  m_state = PlayerNow::Stopped;
  return m_device != 0;
}

void CShowMusic::Close() {
  if (m_service && m_device) m_service->Close(m_device);
  m_device = 0;
  m_state = PlayerNow::None;
}

PlayerNow CShowMusic::Now() const {
  PlayerNow p;
  if (!m_service || m_state == PlayerNow::None) return p;
  p.state = m_state;
  p.media = m_service.get();
  p.device = m_device;
  p.toMs = kToTheEnd;
  return p;
}

void CShowMusic::Hold() {
  if (m_state != PlayerNow::None) m_state = PlayerNow::Paused;
}

void CShowMusic::Toggle() {
  if (m_state == PlayerNow::Playing) {
    m_service->Pause(m_device);
    m_state = PlayerNow::Paused;
  } else {
    // Any state but Playing resumes, Stopped included.
    m_service->Resume(m_device);
    m_state = PlayerNow::Playing;
  }
}

void CShowMusic::Pause() {
  m_service->Pause(m_device);
  m_state = PlayerNow::Stopped;
}

qint64 CShowMusic::PlayingMs() const {
  return m_service && m_state == PlayerNow::Playing ? qint64(m_service->StatusPosition(m_device)) : 0;
}
