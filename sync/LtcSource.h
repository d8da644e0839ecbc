// Chasing linear timecode (--ltc SOURCE): audio from a WAV file (read at the
// pace it would play), raw 48 kHz 16-bit mono on standard input ("-") or an
// audio input ("default", or a device's name: sync/LtcAudioInput.h),
// decoded (sync/LtcReader.h) and told to the follower as a master's place at
// the moment of each frame's first edge: the sample's own time on this
// clock, not the moment it was decoded. The place is the timecode less
// `--ltc-offset` (the timecode of the sequence's 0); timecode before it, and
// noise, tell nothing. No timecode for the freewheel time stops.
#pragma once

#include "sync/LtcReader.h"
#include "sync/SyncOptions.h"

#include <QFile>
#include <QObject>
#include <memory>

class CLtcAudioInput;
class CSyncFollower;
class QSocketNotifier;
class QTimer;

class CLtcSource : public QObject {
  Q_OBJECT
 public:
  CLtcSource(CSyncFollower& follower, QString sequence, LtcOptions options, QObject* parent = nullptr);
  ~CLtcSource() override;
  // Opens the source; why it could not, empty when it did.
  QString Start();
  qint64 FramesRead() const { return m_frames; }
  qint64 LastFrameNs() const { return m_lastFrameNs; }

 private:
  QString OpenWav();
  void FeedWav();
  void ReadStdin();
  void Feed(const qint16* samples, size_t count);
  void Freewheel();

  CSyncFollower& m_follower;
  QString m_sequence;
  LtcOptions m_options;
  std::unique_ptr<CLtcReader> m_reader;
  QFile m_file;
  int m_channels = 1;
  qint64 m_dataLeft = 0;
  qint64 m_fed = 0;         // samples given to the reader
  qint64 m_startNs = -1;    // when sample 0 played (steady clock)
  QTimer* m_pace;
  QTimer* m_freewheel;
  QSocketNotifier* m_stdin = nullptr;
  CLtcAudioInput* m_audio = nullptr;  // an audio input (sync/LtcAudioInput.h)
  QByteArray m_pending;     // stdin bytes short of a sample
  bool m_running = false;   // timecode heard, not yet freewheeled out
  qint64 m_lastFrameNs = -1;
  qint64 m_frames = 0;
};
