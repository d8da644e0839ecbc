/*
 * A timer and a folder watcher both lead to one reopening attempt, so whichever fires first finds
 * the returned device. WatchFor arms them; a failed attempt leaves both running, while a
 * successful one configures the line, disarms them and then reports the device.
 */
#include "show/PortWatch.h"

#include "link/BoardConnection.h"
#include "link/MSComm.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

CPortWatch::CPortWatch(CMSComm& comm, QObject* parent)
    : QObject(parent), m_comm(comm), m_timer(new QTimer(this)), m_folder(new QFileSystemWatcher(this)) {
  m_timer->setInterval(CBoardConnection::kWatchPeriodMs);
  connect(m_timer, &QTimer::timeout, this, &CPortWatch::TryReconnect);
  connect(m_folder, &QFileSystemWatcher::directoryChanged, this, &CPortWatch::TryReconnect);
}

bool CPortWatch::WatchFor(const QString& device) {
  if (device.startsWith(QStringLiteral("/dev/pts/"))) return false;
  m_watched = device;
  ::clock_gettime(CLOCK_REALTIME_COARSE, &m_lostAt);
  m_timer->start();
  m_folder->addPath(QFileInfo(device).absolutePath());
  return true;
}

bool CPortWatch::IsWatching() const { return m_timer->isActive(); }

void CPortWatch::StopWatching() {
  m_timer->stop();
  // Qt warns when given an empty list to remove.
  if (!m_folder->directories().isEmpty()) m_folder->removePaths(m_folder->directories());
  m_watched.clear();
  m_lastTry.invalidate();
}

void CPortWatch::TryReconnect() {
  if (m_watched.isEmpty()) return;
  if (!MayReopen(m_watched, m_lostAt)) return;
  // The timer may fire a little early: a tenth of the period is allowed for.
  if (m_lastTry.isValid() && m_lastTry.elapsed() < CBoardConnection::kWatchPeriodMs * 9 / 10) return;
  // Restarted before the opening, so that a failed attempt also counts towards the period.
  m_lastTry.restart();
  m_comm.SetPortOpen(true);  // the device names are those of the lost port
  if (!m_comm.GetPortOpen()) return;
  ConfigureBoardLine(m_comm);
  // Copied because StopWatching clears m_watched; stopping before the callback lets the callback
  // start a new watch.
  const QString device = m_watched;
  StopWatching();
  if (onConnected) onConnected(device);
}
