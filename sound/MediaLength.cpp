#include "sound/MediaLength.h"

#include "sound/VoiceMouth.h"

#include <QAudioDecoder>
#include <QAudioFormat>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

CMediaLength::CMediaLength(QObject* parent) : QObject(parent) {}

CMediaLength::~CMediaLength() { Cancel(); }

void CMediaLength::Cancel() {
  ++m_serial;
  if (m_decoder) {
    m_decoder->disconnect(this);
    m_decoder->stop();
    m_decoder.reset();
  }
  m_done = false;
  m_lengthMs = 0;
}

void CMediaLength::Start(const QString& path) {
  Cancel();
  m_path = path;
  const QFileInfo file(path);
  m_decoder = std::make_unique<QAudioDecoder>();
  QAudioDecoder* d = m_decoder.get();
  if (!file.isFile() || !file.isReadable()) {
    Found(0);
    return;
  }
  // As the sound is decoded (sound/SoundDecoder.h): an explicit format, the
  // absolute path.
  QAudioFormat format;
  format.setSampleRate(VoiceMouth::kSampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  d->setAudioFormat(format);
  d->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
  connect(d, &QAudioDecoder::durationChanged, this, [this](qint64 ms) {
    if (ms > 0) Found(ms);
  });
  // What is decoded before the length is known is not kept.
  connect(d, &QAudioDecoder::bufferReady, this, [d] {
    while (d->bufferAvailable()) d->read();
  });
  connect(d, &QAudioDecoder::finished, this, [this, d] { Found(std::max(d->duration(), d->position())); });
  connect(d, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this] { Found(0); });
  d->start();
}

// Told from the event loop, never from within the decoder's signals: the
// decoder is stopped and dropped there.
void CMediaLength::Found(qint64 ms) {
  if (m_done) return;
  m_done = true;
  m_lengthMs = std::max<qint64>(0, ms);
  if (m_decoder) m_decoder->disconnect(this);
  const quint64 serial = m_serial;
  QMetaObject::invokeMethod(
      this,
      [this, serial] {
        if (serial != m_serial) return;
        if (m_decoder) {
          m_decoder->stop();
          m_decoder.reset();
        }
        emit Known();
      },
      Qt::QueuedConnection);
}
