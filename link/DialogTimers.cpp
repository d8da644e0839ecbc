/*
 * Creates a timer the first time its id is set and keeps it for later restarts, so a stopped id
 * stays in the map.
 */
#include "link/DialogTimers.h"

#include <QTimer>

CDialogTimers::CDialogTimers(std::function<void(int)> onTick, QObject* parent)
    : QObject(parent), m_onTick(std::move(onTick)) {}

void CDialogTimers::SetTimer(int id, int periodMs) {
  QTimer*& t = m_timers[id];
  if (!t) {
    t = new QTimer(this);
    t->setTimerType(Qt::PreciseTimer);
    // Connected once, at creation: connecting again on a restart would call m_onTick several times
    // per tick.
    connect(t, &QTimer::timeout, this, [this, id] { m_onTick(id); });
  }
  t->start(periodMs < 0 ? 0 : periodMs);
}

void CDialogTimers::KillTimer(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->stop();
}

bool CDialogTimers::IsRunning(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

int CDialogTimers::Period(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive() ? it->second->interval() : -1;
}
