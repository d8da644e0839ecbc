// The sound of a media file as mono samples (-1..1) at a chosen rate,
// decoded by the media framework (QAudioDecoder) with an explicit format
// (16-bit mono at that rate) and the file's absolute path, as the waveform
// decodes it. CSoundDecoding decodes in the background (the media framework
// decodes on threads of its own), telling its progress and letting the
// caller stop it; DecodeMono waits for the end in a local event loop, for
// callers that need the whole at once (the beats, the tests, the benchmark).
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QAudioDecoder;

struct DecodedSound {
  int rate = 0;
  std::vector<float> samples;  // sample i at i / rate seconds from the file's start
  QString error;               // why nothing was decoded, empty on success
  bool Ok() const { return error.isEmpty(); }
};

DecodedSound DecodeMono(const QString& path, int rate);

class CSoundDecoding : public QObject {
  Q_OBJECT
 public:
  explicit CSoundDecoding(QObject* parent = nullptr);
  ~CSoundDecoding() override;

  // Starts decoding `path` at `rate`, stopping any decoding under way.
  // Finished follows, at once when the file cannot be read.
  void Start(const QString& path, int rate);
  // Stops decoding and drops what was decoded; Finished does not follow.
  void Cancel();
  bool Busy() const { return m_decoder && !m_done; }
  QString Path() const { return m_path; }
  // The sound after Finished (or its error); taken, it is left empty.
  DecodedSound Take() { return std::move(m_sound); }

 signals:
  void Progress(int percent);  // 0..100 of the file's length
  void Finished();

 private:
  void Done();
  void Stop();
  void ReportProgress();

  // The decoder of the file under way (kept after its end until the next
  // start, as it must not be deleted from within its own signals).
  std::unique_ptr<QAudioDecoder> m_decoder;
  bool m_done = false;
  quint64 m_serial = 0;  // a start or a stop: an end announced before it is not told
  class QTimer* m_progress = nullptr;
  QString m_path;
  DecodedSound m_sound;
  int m_percent = -1;
};

// Samples [fromMs, toMs) of a decoded sound (toMs < 0: to the end).
std::vector<float> SoundSpan(const DecodedSound& sound, int fromMs, int toMs);
