// Decodes the sound of a media file into waveform peaks (timeline/WavePeaks.h)
// in the background: the media framework decodes on threads of its own, and
// each piece it hands over is folded into the peaks here. It asks for 8000 Hz
// mono 16-bit samples of the file's absolute path (without an explicit
// format, an mp3 does not decode here). It has nothing to do with the media
// player: an error here is told only to the timeline.
#pragma once

#include "timeline/WavePeaks.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QAudioDecoder;

class CWaveformDecoder : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSampleRate = 8000;

  explicit CWaveformDecoder(QObject* parent = nullptr);
  ~CWaveformDecoder() override;

  // Decodes `path`, dropping any decoding under way.
  void Start(const QString& path);
  void Stop();
  bool Running() const { return m_decoder != nullptr; }
  const std::vector<quint16>& Peaks() const;
  // How far the decoding has come, 0..100, or nothing when the length is not known.
  std::optional<int> Percent() const { return m_percent; }

 signals:
  void Progress();                   // more peaks (at most a few times a second)
  void Finished(bool hasAudio);      // all decoded; false: no sound in the file
  void Failed(const QString& why);   // the file could not be decoded

 private:
  void TakeBuffers();
  void Done();
  void Fail();
  void Drop();

  QString m_path;
  QAudioDecoder* m_decoder = nullptr;
  std::unique_ptr<CPeakAccumulator> m_peaks;
  std::optional<int> m_percent;
  qint64 m_lastProgressMs = -1;
};
