/*
 * Runs a thread that waits on a condition variable until Done sets m_finished, and aborts the
 * process if the time runs out first.
 */
#include "support/Watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

CWatchdog::CWatchdog(int ms, const char* what) : m_what(what) {
  m_thread = std::thread([this, ms] {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; })) return;
    std::fprintf(stderr, "FAIL! watchdog: %s: not done after %d ms (hung)\n", m_what.constData(), ms);
    std::fflush(stderr);
    std::abort();
  });
}

CWatchdog::~CWatchdog() { Done(); }

void CWatchdog::Done() {
  {
    // Held only while setting the flag: joining under this lock would keep the woken thread from
    // taking it and returning.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
  }
  m_done.notify_all();
  if (m_thread.joinable()) m_thread.join();
}
