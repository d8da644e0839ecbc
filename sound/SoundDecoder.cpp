/*
 * Collects the media framework's buffers into one mono sample vector, trims an mp3's encoder gap
 * and reports the end once through the event loop. Start sets up the decoder, whose signals feed
 * TakeBuffer and lead to Done; a file that cannot be read goes to Done directly. Stop raises
 * m_serial, which makes an end already queued go unreported. DecodeMono wraps the same path in a
 * local event loop, and SoundSpan cuts a time range from the result.
 */
#include "sound/SoundDecoder.h"

#include "res/StringsSound.h"
#include "sound/Mp3Gap.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioFormat>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Puts a buffer's frames at their moment in `out`, mixing channels to mono.
void TakeBuffer(const QAudioBuffer& b, int rate, std::vector<float>& out) {
  const QAudioFormat f = b.format();
  if (!b.isValid() || f.sampleRate() <= 0 || f.channelCount() <= 0) return;
  const qint64 frames = b.frameCount();
  // Start times are in microseconds: 20000 at 16000 Hz is sample 320. A buffer without a time
  // (negative) goes behind what is already there.
  const qint64 at = b.startTime() >= 0 ? b.startTime() * rate / 1000000 : qint64(out.size());
  const int channels = f.channelCount();
  const bool same = f.sampleRate() == rate;
  const qint64 count = same ? frames : frames * rate / f.sampleRate();
  // Grows only when needed, filling with silence, so a gap between buffers keeps later sound at
  // its right time. Where buffers overlap, the later one overwrites.
  if (qint64(out.size()) < at + count) out.resize(size_t(at + count), 0.0f);
  for (qint64 i = 0; i < count; ++i) {
    // Takes the source frame at or just before each output moment, without interpolation: from
    // 44100 to 22050 Hz, output 10 reads frame 20.
    const qint64 src = same ? i : i * f.sampleRate() / rate;
    float v = 0;
    if (f.sampleFormat() == QAudioFormat::Int16 && channels == 1) {
      v = b.constData<qint16>()[src] / 32768.0f;
    } else {
      for (int c = 0; c < channels; ++c)
        v += f.normalizedSampleValue(b.constData<char>() + (src * channels + c) * f.bytesPerSample());
      v /= float(channels);
    }
    out[size_t(at + i)] = v;
  }
}

// An mp3's encoder and decoder delays taken out when the decoder left them
// in, so that sample 0 is the music's first (sound/Mp3Gap.h).
void TrimGap(const QString& path, DecodedSound& sound) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  // peek leaves the file position at 0, so the read below still begins with the tag's own first
  // bytes.
  const qint64 bytes = Mp3HeadBytes(f.peek(10));
  const std::optional<Mp3Gap> gap = ReadMp3Gap(f.read(bytes));
  if (!gap) return;
  const Mp3Trim trim = TrimOf(*gap, qint64(sound.samples.size()), sound.rate);
  const auto front = size_t(std::min<qint64>(trim.front, qint64(sound.samples.size())));
  sound.samples.erase(sound.samples.begin(), sound.samples.begin() + qint64(front));
  // `keep` counts from the music's first sample, so this cut has to follow the erase at the front.
  if (trim.keep >= 0 && size_t(trim.keep) < sound.samples.size()) sound.samples.resize(size_t(trim.keep));
}

}  // namespace

CSoundDecoding::CSoundDecoding(QObject* parent) : QObject(parent), m_progress(new QTimer(this)) {
  m_progress->setInterval(100);
  connect(m_progress, &QTimer::timeout, this, [this] { ReportProgress(); });
}

CSoundDecoding::~CSoundDecoding() { Stop(); }

void CSoundDecoding::Stop() {
  // Done's queued call compares this number, so an end posted before the stop finds another value
  // and emits nothing.
  ++m_serial;
  m_progress->stop();
  if (m_decoder) {
    // Disconnected before stopping, so that no signal raised by the stop can reach Done or add
    // samples.
    m_decoder->disconnect(this);
    m_decoder->stop();
    m_decoder.reset();
  }
  m_done = false;
}

void CSoundDecoding::Cancel() {
  Stop();
  m_sound = DecodedSound();
}

void CSoundDecoding::Start(const QString& path, int rate) {
  Cancel();
  m_path = path;
  m_sound.rate = rate;
  // No real percentage equals -1, so the first report is emitted even when it is 0.
  m_percent = -1;
  const QFileInfo file(path);
  if (!file.isFile() || !file.isReadable()) {
    m_sound.error = Str::T(Str::kSoundUnreadable).arg(path);
    Done();
    return;
  }
  m_decoder = std::make_unique<QAudioDecoder>();
  QAudioDecoder* d = m_decoder.get();
  QAudioFormat format;
  format.setSampleRate(rate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  d->setAudioFormat(format);
  d->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
  connect(d, &QAudioDecoder::bufferReady, this, [this, d] {
    while (d->bufferAvailable()) TakeBuffer(d->read(), m_sound.rate, m_sound.samples);
  });
  connect(d, &QAudioDecoder::finished, this, [this] { Done(); });
  // The first error is the one kept. Done may be reached again through the finished signal, which
  // its m_done check absorbs.
  connect(d, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this, d, path] {
    if (m_sound.Ok()) m_sound.error = Str::T(Str::kSoundNotDecoded).arg(path, d->errorString());
    Done();
  });
  d->start();
  m_progress->start();
}

void CSoundDecoding::ReportProgress() {
  // The duration can be unknown (zero or less) for a while or throughout; no progress is told
  // then, and the division is avoided.
  if (!Busy() || m_decoder->duration() <= 0) return;
  const int percent = int(std::clamp<qint64>(m_decoder->position() * 100 / m_decoder->duration(), 0, 100));
  if (percent != m_percent) emit Progress(m_percent = percent);
}

// The end is told from the event loop, never from within the decoder's
// signals: the one told may start again or stop at once.
void CSoundDecoding::Done() {
  if (m_done) return;
  m_done = true;
  m_progress->stop();
  // Buffers may still be waiting when the end is signalled; they are taken before disconnecting so
  // that the sound's tail is not lost.
  if (m_decoder) {
    while (m_decoder->bufferAvailable()) TakeBuffer(m_decoder->read(), m_sound.rate, m_sound.samples);
    m_decoder->disconnect(this);
  }
  // Trimming comes before the check for emptiness, so a file with nothing left after the cut is an
  // error too. A failed sound gives up its partial samples, so a caller never gets half a file
  // with an error.
  if (m_sound.Ok()) TrimGap(m_path, m_sound);
  if (m_sound.Ok() && m_sound.samples.empty()) m_sound.error = Str::T(Str::kSoundSilentFile).arg(m_path);
  if (!m_sound.Ok()) m_sound.samples.clear();
  const quint64 serial = m_serial;
  QMetaObject::invokeMethod(
      this, [this, serial] {
        if (serial == m_serial) emit Finished();
      },
      Qt::QueuedConnection);
}

DecodedSound DecodeMono(const QString& path, int rate) {
  CSoundDecoding decoding;
  QEventLoop loop;
  QObject::connect(&decoding, &CSoundDecoding::Finished, &loop, &QEventLoop::quit);
  decoding.Start(path, rate);
  // Finished is queued even when Start fails at once, so it arrives inside this loop; emitted
  // directly, it would come before exec and the loop would not end.
  loop.exec();
  return decoding.Take();
}

std::vector<float> SoundSpan(const DecodedSound& sound, int fromMs, int toMs) {
  const qint64 n = qint64(sound.samples.size());
  // Times become sample indexes held within the sound: 500 to 1500 ms at 16000 Hz is 8000 to
  // 24000. An end before the start is raised to the start and gives an empty span.
  const qint64 from = std::clamp<qint64>(qint64(std::max(0, fromMs)) * sound.rate / 1000, 0, n);
  const qint64 to = toMs < 0 ? n : std::clamp<qint64>(qint64(toMs) * sound.rate / 1000, from, n);
  return std::vector<float>(sound.samples.begin() + from, sound.samples.begin() + to);
}
