// A lost board watched for without a window: the serial device is tried
// again once a second, and at once when its folder changes (never twice
// within a second), under the same rule as the window's reconnection
// (MayReopen: a pseudo-terminal only through a link made since the loss).
// Each reopening configures the line as at start and calls onConnected, so
// that every channel is sent again (the board may have restarted).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <ctime>
#include <functional>

class CMSComm;
class QFileSystemWatcher;
class QTimer;

class CPortWatch : public QObject {
  Q_OBJECT
 public:
  CPortWatch(CMSComm& comm, QObject* parent = nullptr);
  // Watches for the device the component names; false for a bare
  // pseudo-terminal (/dev/pts/N), which never comes back as itself.
  bool WatchFor(const QString& device);
  bool IsWatching() const;
  std::function<void(const QString& device)> onConnected;

 private:
  void TryReconnect();
  void StopWatching();

  CMSComm& m_comm;
  QTimer* m_timer;
  QFileSystemWatcher* m_folder;
  QElapsedTimer m_lastTry;
  QString m_watched;
  struct timespec m_lostAt {};
};
