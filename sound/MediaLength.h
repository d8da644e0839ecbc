// The length of a medium as the media framework tells it from the file
// (QAudioDecoder's duration, known long before the whole is decoded), found
// in the background: the decoder stops as soon as the length is known. Used
// to bound what is made for a medium (a lip-sync file's cues) by its end.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAudioDecoder;

class CMediaLength : public QObject {
  Q_OBJECT
 public:
  explicit CMediaLength(QObject* parent = nullptr);
  ~CMediaLength() override;

  // Starts finding the length of `path`, stopping any search under way.
  // Known follows, from the event loop.
  void Start(const QString& path);
  // Stops the search; Known does not follow.
  void Cancel();
  bool Busy() const { return bool(m_decoder); }  // until Known is told
  // Once Known is told, until the next start: the file and its length (0
  // when the framework could not tell it: the file does not decode).
  bool Done() const { return m_done && !m_decoder; }
  QString Path() const { return m_path; }
  qint64 LengthMs() const { return m_lengthMs; }

 signals:
  void Known();

 private:
  void Found(qint64 ms);

  std::unique_ptr<QAudioDecoder> m_decoder;
  QString m_path;
  qint64 m_lengthMs = 0;
  bool m_done = false;
  quint64 m_serial = 0;  // a start or a cancel: an end found before it is not told
};
