// A media service for tests: it plays nothing, records every command, and
// moves a playing device's position only when the test says so. A path with
// a length in `lengths` opens knowing it; any other path opens with length 0
// until AnnounceLength; a path in `missing` fails to open (device 0); a path
// in `broken` opens, and its first play reports the error given there at once
// (from inside the command, as a player may). With `startLagMs` set, a device
// can be silenced ("mute <id> 1|0" in the log) and, once playing, moves on its
// own with the clock, starting that long after it was told to, and stops at
// the end of its range.
#pragma once

#include "media/MediaService.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class CFakeMedia : public CMediaService {
 public:
  enum class Mode { Stopped, Playing, Paused };
  struct Device {
    QString path;
    quint32 length = 0;
    qint64 position = 0;
    qint64 end = -1;  // end of the play range; -1: the end of the medium
    Mode mode = Mode::Stopped;
    qint64 toldNs = 0;  // when it was told to play (with startLagMs)
    bool muted = false;
  };

  QHash<QString, quint32> lengths;
  QStringList missing;
  QHash<QString, QString> broken;  // path -> the reason its play reports
  // "open <path> <id>", "play <id> <from> <to>", "pause <id>", "resume <id>", "close <id>".
  QStringList log;
  std::map<MCIDEVICEID, Device> devices;  // the open ones
  int startLagMs = -1;  // -1: positions move only by Advance, and no silencing

  // A factory for StartupOptions::mediaFactory that tells the test its fake.
  static std::function<std::unique_ptr<CMediaService>()> Factory(CFakeMedia** made);

  // Playing devices move on by `ms`, stopping at the end of their range.
  void Advance(qint64 ms);
  void SetPosition(MCIDEVICEID id, qint64 ms);
  // The length of a device arrives (as it does for an mp3 without a length header).
  void AnnounceLength(MCIDEVICEID id, quint32 ms);
  // The device reports that it cannot play.
  void ReportError(MCIDEVICEID id, const QString& reason);
  Device* Find(MCIDEVICEID id);

  MCIDEVICEID Open(const QString& path) override;
  void SetTimeFormatMs(MCIDEVICEID) override {}
  quint32 StatusLength(MCIDEVICEID id) override;
  quint32 StatusPosition(MCIDEVICEID id) override;
  void Play(MCIDEVICEID id, qint64 fromMs, qint64 toMs) override;
  void Pause(MCIDEVICEID id) override;
  void Resume(MCIDEVICEID id) override;
  bool SetMuted(MCIDEVICEID id, bool muted) override;
  void Close(MCIDEVICEID id) override;

 private:
  // With startLagMs: the position a playing device has moved to by now, kept.
  void Settle(Device& d);
  MCIDEVICEID m_nextId = 1;
};
