// The media commands the player uses, by device: open a file and get a device,
// milliseconds as the time format, status length and position (0 when the
// query fails), play from and to, pause, resume, close. No result is tested
// by the callers; a device that failed to open answers every command
// harmlessly.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

using MCIDEVICEID = unsigned int;  // 0: no device

class CMediaService : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~CMediaService() override = default;

  virtual MCIDEVICEID Open(const QString& path) = 0;
  virtual void SetTimeFormatMs(MCIDEVICEID device) = 0;
  virtual quint32 StatusLength(MCIDEVICEID device) = 0;
  virtual quint32 StatusPosition(MCIDEVICEID device) = 0;
  // From may be any number; outside the medium the position stays where it was.
  virtual void Play(MCIDEVICEID device, qint64 fromMs, qint64 toMs) = 0;
  virtual void Pause(MCIDEVICEID device) = 0;
  virtual void Resume(MCIDEVICEID device) = 0;
  // Silences the device's sound without stopping it (playback measures the
  // medium's start-up lag with the sound off). False: the service cannot, and
  // nothing changed.
  virtual bool SetMuted(MCIDEVICEID device, bool muted) {
    Q_UNUSED(device);
    Q_UNUSED(muted);
    return false;
  }
  virtual void Close(MCIDEVICEID device) = 0;

 signals:
  // A length that was not known when the device was opened (an mp3 without a
  // length header reports it a moment after play starts).
  void LengthKnown(MCIDEVICEID device, quint32 lengthMs);
  // The device cannot play its medium (no such file, an empty file, not a
  // medium at all, no decoder for it): why, in words for the operator. It may
  // come at any time after Open, also from inside a command; receivers should
  // take it queued. Device 0 is a file that could not be opened.
  void Error(MCIDEVICEID device, const QString& reason);
};

// The Qt Multimedia implementation; a video shows in a window of its own.
std::unique_ptr<CMediaService> CreateQtMediaService();
// The same for the sound alone (a video's picture is not shown): it needs no
// display and no QApplication, and loads no platform plugin. Show mode's.
std::unique_ptr<CMediaService> CreateAudioMediaService();
