// The board's end of a pseudo-terminal, timed as a real line would deliver
// it: a thread of its own reads the master the moment bytes are written and
// stamps each byte with when its last bit would reach a board at `baud`
// (10 bits a byte, each byte after the one before it, none before it was
// written). A pseudo-terminal hands over a whole message at once; this says
// when the board could act on it. Times are std::chrono::steady_clock in ns,
// the clock the playback engine runs on.
#pragma once

#include "sequence/MusicStart.h"

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CLineWatch {
 public:
  struct Byte {
    unsigned char value = 0;
    qint64 readNs = 0;     // when the reader got it from the master
    qint64 arrivedNs = 0;  // when its last bit reaches the board
  };

  CLineWatch(int masterFd, qint32 baud = 9600);
  ~CLineWatch();  // stops reading
  void Stop();

  std::vector<Byte> Bytes() const;
  QByteArray Data() const;
  // When each end byte (255) reached the board, in order.
  std::vector<qint64> EndsNs() const;
  // Runs the event loop until `n` end bytes arrived or `ms` passed.
  bool WaitForEnds(int n, int ms = 5000) const;

  static qint64 NowNs();

 private:
  void Run();

  int m_fd;
  qint64 m_byteNs;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::vector<Byte> m_bytes;
  std::thread m_thread;
};

// A medium's position sampled against the same clock while it plays, to tell
// when it really started moving (the program's own estimate of a start).
class CMediaStartWatch : public CMusicStartEstimate {
 public:
  // Samples `position` (ms; negative: no medium yet) about every millisecond,
  // running the event loop meanwhile, until `done` says so or `ms` passed.
  void Sample(const std::function<qint64()>& position, const std::function<bool()>& done, int ms = 5000);
};

// Runs ffmpeg with `args` (quiet, overwriting); false when it failed or is missing.
bool Ffmpeg(const QList<QString>& args);
// `seconds` of a 440 Hz tone as an mp3, made with ffmpeg.
bool MakeToneMp3(const QString& path, double seconds);
