// One opened medium, played by Qt Multimedia: the player, its sound output
// (always attached, also without a sound device), and, unless made for the
// sound alone, a window of its own for the picture when the medium has one.
// Without the picture the device needs no GUI at all (a QCoreApplication, no
// platform plugin). Positions are milliseconds.
//
// The device keeps its own mode, like a media device does: stopped (after
// opening, at the end of the medium or of a play range), playing, paused.
// Pause acts only while playing and resume only while paused.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoWidget;

class CMediaDevice : public QObject {
 public:
  enum class Picture { InAWindow, None };
  CMediaDevice(const QString& path, Picture picture, QObject* parent = nullptr);
  ~CMediaDevice() override;

  // Called with the medium's length once it is known (a moment after opening,
  // or for an mp3 without a length header a moment after play starts).
  std::function<void(quint32)> onLength;
  // Called with the player's reason when the medium cannot be played.
  std::function<void(const QString&)> onError;
  // The reason of an error the player had before onError was set, else empty.
  QString EarlyError() const;

  quint32 Length() const;    // 0 while not known
  quint32 Position() const;  // 0 when the medium could not be read
  // Plays from `fromMs` and stops at `toMs`. An end at or beyond the length
  // known now means the end of the medium (so a length that arrives late still
  // plays to the end). A start outside the medium, or an end before the
  // start, leaves everything as it was.
  void Play(qint64 fromMs, qint64 toMs);
  void Pause();
  void Resume();
  void SetMuted(bool muted);
  // Halts the sound and hides the picture at once; the object itself may be
  // deleted later.
  void Shut();

 private:
  enum class Mode { Stopped, Playing, Paused };
  void SetPlayerPosition(qint64 ms);
  void ArmEndStop();
  void OnEndStop();

  QMediaPlayer* m_player = nullptr;
  QAudioOutput* m_audio = nullptr;
  std::unique_ptr<QVideoWidget> m_video;  // null for the sound alone
  QTimer* m_endStop = nullptr;
  Mode m_mode = Mode::Stopped;
  qint64 m_endMs = -1;   // end of the play range; -1: the end of the medium
  qint64 m_heldMs = -1;  // where a play range ended, while stopped there
  qint64 m_startMs = 0;  // where the last play started
  bool m_justStarted = false;  // until the event loop runs after a play
  qint64 m_pendingMs = -1;     // a position waiting for the medium to become seekable
  bool m_replayedEmptyEnd = false;  // this play already restarted after an end at 0
};
