// The window's timers, keyed by the ids the handlers use (0 live control,
// 1 and 2 playback, 3 the music start of playback, 4 media position). Every
// tick goes to one callback with its id. Timers are precise: coarse timers
// may fire 5 % off.
#pragma once

#include <QObject>
#include <functional>
#include <map>

class QTimer;

class CDialogTimers : public QObject {
  Q_OBJECT
 public:
  explicit CDialogTimers(std::function<void(int)> onTick, QObject* parent = nullptr);
  // Starts (or restarts) timer `id` with a period in ms; a period below 0 counts as 0.
  void SetTimer(int id, int periodMs);
  void KillTimer(int id);
  bool IsRunning(int id) const;
  int Period(int id) const;  // -1 when not running

 private:
  std::function<void(int)> m_onTick;
  std::map<int, QTimer*> m_timers;
};
