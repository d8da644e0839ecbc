// A lip-sync file read and made into the mouth's curve on a thread of its
// own, as a sound is decoded (CSoundDecoding): its progress told, the caller
// able to stop it, the end told from the event loop. The file is bounded as
// MouthCues reads it (its size, every cue's time), so the work is short and
// its memory small; the window's thread never waits on it except to stop it,
// which the reading notices within 1024 lines.
#pragma once

#include "sound/MouthCues.h"
#include "sound/VoiceMouth.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class QTimer;

// What a curve is made from: the file, how it is read, and the options of
// the curve it gives.
struct CuesJob {
  QString path;
  double framesPerSecond = 24.0;
  MouthCues::Bounds bounds;
  MouthCues::Table table;
  VoiceMouth::Options options;
  int offsetMs = 0;  // media time of the file's start
  bool operator==(const CuesJob& o) const;
  bool operator!=(const CuesJob& o) const { return !(*this == o); }
};

struct CuesCurve {
  VoiceMouth::Curve curve;
  QString error;  // why there is no curve (the wrong line named), empty when there is
  bool Ok() const { return error.isEmpty(); }
};

// The whole on the calling thread: read, bounded, the openings, the curve.
CuesCurve MakeCuesCurve(const CuesJob& job, const MouthCues::Going& going = MouthCues::Going());

class CCuesReading : public QObject {
  Q_OBJECT
 public:
  explicit CCuesReading(QObject* parent = nullptr);
  ~CCuesReading() override;  // stops the reading

  // Starts the job, stopping any under way. Finished follows.
  void Start(const CuesJob& job);
  // Stops the reading and drops its result; Finished does not follow.
  void Cancel();
  bool Busy() const { return bool(m_state); }
  const CuesJob& Job() const { return m_job; }
  // The result after Finished; taken, it is left empty.
  CuesCurve Take() { return std::move(m_result); }

 signals:
  void Progress(int percent);
  void Finished();

 private:
  struct State {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<int> percent{0};
    CuesCurve result;  // written by the thread before `done`
  };
  void Poll();

  std::shared_ptr<State> m_state;
  std::thread m_thread;
  QTimer* m_poll = nullptr;
  CuesJob m_job;
  CuesCurve m_result;
  int m_percent = -1;
};
