// Ends the test process with a failure when a stretch of a test has not ended
// within its time: a thread that hangs (a deadlock) fails the test at once
// instead of holding it until ctest gives up.
#pragma once

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <thread>

class CWatchdog {
 public:
  // Aborts with `what` unless destroyed (or Done) within `ms`.
  CWatchdog(int ms, const char* what);
  ~CWatchdog();  // Done
  void Done();
  CWatchdog(const CWatchdog&) = delete;
  CWatchdog& operator=(const CWatchdog&) = delete;

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  QByteArray m_what;
  std::thread m_thread;
};
