// Timecode from an audio input (--ltc default, or a device's name or id):
// 48 kHz 16-bit mono read through Qt Multimedia's QAudioSource, and when
// sample 0 was heard on std::chrono::steady_clock. Each read is only ever
// late: sample 0's time is the earliest that any read of the last
// kWindowNs puts it at (the input's own buffering then counts for nothing,
// and the audio clock's drift against ours is followed).
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QAudioSource;
class QIODevice;

class CLtcAudioInput : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRate = 48000;
  static constexpr qint64 kWindowNs = 2000000000;

  // `samples` gets what each read brought, and sample 0's time (ns).
  using Sink = std::function<void(const qint16* samples, size_t count, qint64 zeroNs)>;
  CLtcAudioInput(Sink sink, QObject* parent = nullptr);
  ~CLtcAudioInput() override;
  // Opens `device` ("default": the system's default input); why it could
  // not, empty when it did.
  QString Start(const QString& device);

 private:
  void Read();

  Sink m_sink;
  QAudioSource* m_source = nullptr;
  QIODevice* m_io = nullptr;
  QByteArray m_pending;
  qint64 m_samples = 0;
  std::deque<std::pair<qint64, qint64>> m_zeros;  // (read at, sample 0's time it gives)
};
