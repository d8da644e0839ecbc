#include "media/MediaDevice.h"

#include "res/StringsRobust.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace {
// The player's own words for an error, else the error's code.
QString ErrorText(QMediaPlayer::Error error, const QString& text) {
  return text.isEmpty() ? Str::T(Str::kMediaErrorCode).arg(int(error)) : text;
}
}  // namespace

CMediaDevice::CMediaDevice(const QString& path, Picture picture, QObject* parent)
    : QObject(parent),
      m_player(new QMediaPlayer(this)),
      m_audio(new QAudioOutput(this)),
      m_endStop(new QTimer(this)) {
  // Without a sound output a medium with sound fails to play at all.
  m_player->setAudioOutput(m_audio);
  if (picture == Picture::InAWindow) {
    m_video = std::make_unique<QVideoWidget>();
    m_video->setWindowTitle(QFileInfo(path).fileName());
    m_video->setAccessibleName(QFileInfo(path).fileName());
    m_video->resize(400, 300);
    m_player->setVideoOutput(m_video.get());
  }
  m_endStop->setSingleShot(true);
  m_endStop->setTimerType(Qt::PreciseTimer);

  connect(m_endStop, &QTimer::timeout, this, [this] { OnEndStop(); });
  connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
    if (ms > 0 && onLength) onLength(quint32(ms));
  });
  connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
    if (error == QMediaPlayer::NoError || !onError) return;
    onError(ErrorText(error, text));
  });
  // A position asked for before the medium could seek is set once it can.
  connect(m_player, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
    if (!seekable || m_pendingMs < 0) return;
    const qint64 ms = m_pendingMs;
    m_pendingMs = -1;
    m_player->setPosition(ms);
  });
  connect(m_player, &QMediaPlayer::hasVideoChanged, this, [this](bool video) {
    if (video && m_video) m_video->show();
  });
  // The end of the medium stops the device; the position stays at the end.
  connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
    if (s == QMediaPlayer::StoppedState && m_mode == Mode::Playing) m_mode = Mode::Stopped;
  });
  // An end at 0 with the length known by now is no end: the player restarted
  // the stream while the length was still unknown (an mp3 without a length
  // header) and took that unknown length, 0, for where it ends. The device
  // plays on, once per play, now that the length is known.
  connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
    if (s != QMediaPlayer::EndOfMedia || m_mode != Mode::Stopped || m_heldMs >= 0 || m_replayedEmptyEnd) return;
    if (m_player->position() != 0 || Length() == 0) return;
    m_replayedEmptyEnd = true;
    m_player->play();
    m_mode = Mode::Playing;
  });
  m_player->setSource(QUrl::fromLocalFile(path));
}

QString CMediaDevice::EarlyError() const {
  if (m_player->error() == QMediaPlayer::NoError) return {};
  return ErrorText(m_player->error(), m_player->errorString());
}

CMediaDevice::~CMediaDevice() {
  // The player lets go of the picture window before the window goes.
  if (m_video) m_player->setVideoOutput(nullptr);
}

quint32 CMediaDevice::Length() const {
  const qint64 ms = m_player->duration();
  return ms > 0 ? quint32(ms) : 0;
}

quint32 CMediaDevice::Position() const {
  if (m_mode == Mode::Stopped && m_heldMs >= 0) return quint32(m_heldMs);
  const qint64 ms = m_player->position();
  return ms > 0 ? quint32(ms) : 0;
}

void CMediaDevice::Play(qint64 fromMs, qint64 toMs) {
  const qint64 length = Length();
  if (fromMs < 0 || (length > 0 && fromMs > length)) return;
  if (toMs < length && toMs < fromMs) return;
  m_endMs = toMs >= length ? -1 : toMs;
  m_heldMs = -1;
  m_replayedEmptyEnd = false;
  SetPlayerPosition(fromMs);
  m_player->play();
  m_mode = Mode::Playing;
  ArmEndStop();
  // A pause in the same turn (a jump) holds the medium exactly at the start,
  // even if the player got going before the pause reached it.
  m_startMs = fromMs;
  m_justStarted = true;
  QTimer::singleShot(0, this, [this] { m_justStarted = false; });
}

void CMediaDevice::Pause() {
  if (m_mode != Mode::Playing) return;
  m_endStop->stop();
  m_player->pause();
  if (m_justStarted) SetPlayerPosition(m_startMs);
  m_mode = Mode::Paused;
}

void CMediaDevice::Resume() {
  if (m_mode != Mode::Paused) return;
  m_player->play();
  m_mode = Mode::Playing;
  ArmEndStop();
}

void CMediaDevice::SetMuted(bool muted) { m_audio->setMuted(muted); }

void CMediaDevice::Shut() {
  m_pendingMs = -1;
  m_endStop->stop();
  m_player->stop();
  m_mode = Mode::Stopped;
  if (m_video) m_video->hide();
}

// The player drops a position set while the medium cannot seek yet: while it
// is still loading, which can outlast the moment its length becomes known (a
// jump right after play, on a busy machine). Such a position waits for the
// medium to become seekable; the last one asked for wins.
void CMediaDevice::SetPlayerPosition(qint64 ms) {
  if (m_player->isSeekable()) {
    m_pendingMs = -1;
    m_player->setPosition(ms);
  } else {
    // Where it already is (the start, before a fresh medium has moved) needs
    // no jump: one made later would take a medium that got going back.
    m_pendingMs = ms == m_player->position() ? -1 : ms;
  }
}

// The position is polled, not signalled often enough: the stop is timed for
// the moment the end should come, and looked at again if it came early.
void CMediaDevice::ArmEndStop() {
  if (m_endMs < 0) {
    m_endStop->stop();
    return;
  }
  const qint64 left = m_endMs - qint64(m_player->position());
  m_endStop->start(int(qBound(qint64(0), left, qint64(24 * 3600 * 1000))));
}

void CMediaDevice::OnEndStop() {
  if (m_mode != Mode::Playing || m_endMs < 0) return;
  if (m_player->position() < m_endMs) {
    ArmEndStop();
    return;
  }
  m_player->pause();
  m_player->setPosition(m_endMs);
  m_heldMs = m_endMs;
  m_mode = Mode::Stopped;
}
