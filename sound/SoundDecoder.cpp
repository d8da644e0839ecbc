#include "sound/SoundDecoder.h"

#include "res/StringsSound.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioFormat>
#include <QEventLoop>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// Puts a buffer's frames at their moment in `out`, mixing channels to mono.
void Take(const QAudioBuffer& b, int rate, std::vector<float>& out) {
  const QAudioFormat f = b.format();
  if (!b.isValid() || f.sampleRate() <= 0 || f.channelCount() <= 0) return;
  const qint64 frames = b.frameCount();
  const qint64 at = b.startTime() >= 0 ? b.startTime() * rate / 1000000 : qint64(out.size());
  const int channels = f.channelCount();
  const bool same = f.sampleRate() == rate;
  const qint64 count = same ? frames : frames * rate / f.sampleRate();
  if (qint64(out.size()) < at + count) out.resize(size_t(at + count), 0.0f);
  for (qint64 i = 0; i < count; ++i) {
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

}  // namespace

DecodedSound DecodeMono(const QString& path, int rate) {
  DecodedSound sound;
  sound.rate = rate;
  const QFileInfo file(path);
  if (!file.isFile() || !file.isReadable()) {
    sound.error = Str::T(Str::kSoundUnreadable).arg(path);
    return sound;
  }
  QAudioDecoder decoder;
  QAudioFormat format;
  format.setSampleRate(rate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  decoder.setAudioFormat(format);
  decoder.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
  QEventLoop loop;
  QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
    while (decoder.bufferAvailable()) Take(decoder.read(), rate, sound.samples);
  });
  QObject::connect(&decoder, &QAudioDecoder::finished, &loop, [&] { loop.quit(); });
  QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
    sound.error = Str::T(Str::kSoundNotDecoded).arg(path, decoder.errorString());
    loop.quit();
  });
  decoder.start();
  loop.exec();
  while (decoder.bufferAvailable()) Take(decoder.read(), rate, sound.samples);
  decoder.stop();
  if (sound.Ok() && sound.samples.empty()) sound.error = Str::T(Str::kSoundSilentFile).arg(path);
  if (!sound.Ok()) sound.samples.clear();
  return sound;
}

std::vector<float> SoundSpan(const DecodedSound& sound, int fromMs, int toMs) {
  const qint64 n = qint64(sound.samples.size());
  const qint64 from = std::clamp<qint64>(qint64(std::max(0, fromMs)) * sound.rate / 1000, 0, n);
  const qint64 to = toMs < 0 ? n : std::clamp<qint64>(qint64(toMs) * sound.rate / 1000, from, n);
  return std::vector<float>(sound.samples.begin() + from, sound.samples.begin() + to);
}
