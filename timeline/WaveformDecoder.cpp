#include "timeline/WaveformDecoder.h"

#include "res/StringsTimeline.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioFormat>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {
const std::vector<quint16> kNoPeaks;
// Progress is told after each this much more music.
constexpr qint64 kProgressEveryMs = 5000;
}  // namespace

CWaveformDecoder::CWaveformDecoder(QObject* parent) : QObject(parent) {}

CWaveformDecoder::~CWaveformDecoder() { Drop(); }

const std::vector<quint16>& CWaveformDecoder::Peaks() const { return m_peaks ? m_peaks->Peaks() : kNoPeaks; }

void CWaveformDecoder::Start(const QString& path) {
  Drop();
  m_path = path;
  m_peaks = std::make_unique<CPeakAccumulator>(kSampleRate);
  m_percent.reset();
  m_lastProgressMs = -1;
  m_decoder = new QAudioDecoder(this);
  QAudioFormat format;
  format.setSampleRate(kSampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  m_decoder->setAudioFormat(format);
  m_decoder->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  QAudioDecoder* d = m_decoder;
  // Every signal names its decoder: one dropped since has nothing more to say.
  connect(d, &QAudioDecoder::bufferReady, this, [this, d] { if (d == m_decoder) TakeBuffers(); });
  connect(d, &QAudioDecoder::finished, this, [this, d] { if (d == m_decoder) Done(); });
  connect(d, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
          [this, d] { if (d == m_decoder) Fail(); });
  m_decoder->start();
}

void CWaveformDecoder::Stop() { Drop(); }

void CWaveformDecoder::Drop() {
  if (!m_decoder) return;
  QAudioDecoder* d = m_decoder;
  m_decoder = nullptr;
  d->disconnect(this);
  d->stop();
  d->deleteLater();  // it may be inside one of its own signals
}

// Folds every buffer ready into the peaks. The samples are 16-bit mono as
// asked; a buffer in another layout is taken channel by channel, the
// loudest of each frame counting.
void CWaveformDecoder::TakeBuffers() {
  while (m_decoder && m_decoder->bufferAvailable()) {
    m_peaks->SetLengthMs(m_decoder->duration());  // known once the decoder has read the medium's header
    const QAudioBuffer b = m_decoder->read();
    const QAudioFormat f = b.format();
    if (!b.isValid() || f.sampleRate() <= 0 || f.channelCount() <= 0) continue;
    const qint64 frames = b.frameCount();
    // Whole seconds first: a stamp far out must not overflow into a small number.
    const qint64 stamp = b.startTime();
    const qint64 start = stamp >= 0 ? stamp / 1000000 * kSampleRate + stamp % 1000000 * kSampleRate / 1000000
                                    : m_peaks->ReachedMs() * kSampleRate / 1000;
    if (f.sampleFormat() == QAudioFormat::Int16 && f.channelCount() == 1 && f.sampleRate() == kSampleRate) {
      m_peaks->Add(start, b.constData<qint16>(), frames);
      continue;
    }
    // Another layout: the loudest channel of each frame, at the buffer's own
    // rate folded onto ours.
    std::vector<qint16> mono(size_t(frames), 0);
    const int channels = f.channelCount();
    for (qint64 i = 0; i < frames; ++i) {
      float loudest = 0;
      for (int c = 0; c < channels; ++c) {
        const float v = f.normalizedSampleValue(b.constData<char>() +
                                                (i * channels + c) * f.bytesPerSample());
        if (std::abs(v) > std::abs(loudest)) loudest = v;
      }
      mono[size_t(i)] = qint16(std::clamp(loudest * 32767.0f, -32768.0f, 32767.0f));
    }
    // Sample i of the buffer lands at its moment on our rate.
    for (qint64 i = 0; i < frames;) {
      const qint64 at = start + i * kSampleRate / f.sampleRate();
      qint64 j = i + 1;
      while (j < frames && start + j * kSampleRate / f.sampleRate() == at) ++j;
      const qint16 loudest = *std::max_element(mono.begin() + i, mono.begin() + j,
                                               [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
      m_peaks->Add(at, &loudest, 1);
      i = j;
    }
  }
  if (!m_decoder) return;
  const qint64 duration = m_decoder->duration();
  const qint64 reached = m_peaks->ReachedMs();
  if (duration > 0) m_percent = int(std::clamp<qint64>(reached * 100 / duration, 0, 100));
  if (m_lastProgressMs < 0 || reached - m_lastProgressMs >= kProgressEveryMs) {
    m_lastProgressMs = reached;
    emit Progress();
  }
}

void CWaveformDecoder::Done() {
  TakeBuffers();
  Drop();
  m_percent = 100;
  emit Finished(!m_peaks->Peaks().empty());
}

void CWaveformDecoder::Fail() {
  // The framework's words, after what they mean here.
  const QString detail = m_decoder->errorString();
  const QFileInfo file(m_path);
  const char* meaning = !file.isFile() || !file.isReadable()        ? Str::kWaveFileUnreadable
                        : m_decoder->error() == QAudioDecoder::ResourceError ? Str::kWaveNoSound
                                                                             : Str::kWaveNotMedia;
  const QString why = detail.isEmpty() ? Str::T(meaning) : Str::T(Str::kWaveWhyDetail).arg(Str::T(meaning), detail);
  Drop();
  emit Failed(why);
}
