// Files the program cannot or must not read as it reads a text file: one it
// may write but not read, a pipe, and a count of the times a file is opened.
#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Acts, for its lifetime, as a user other than root, so that a file of mode
// 0200 is really unreadable (root reads every file whatever its mode). When
// the tests do not run as root nothing changes: the user's own 0200 file is
// already unreadable to it. Own() first hands the files and folders the
// other user is to write to it.
class CAsOtherUser {
 public:
  CAsOtherUser();
  ~CAsOtherUser();
  CAsOtherUser(const CAsOtherUser&) = delete;
  CAsOtherUser& operator=(const CAsOtherUser&) = delete;
  bool ok() const { return m_ok; }
  static bool Own(const QString& path);

 private:
  bool m_switched = false;
  bool m_ok = true;
};

// Makes `path` a file the program may write (with its folder) but not read
// as the other user: mode 0200, owned by that user. True when done.
bool MakeWriteOnly(const QString& path);

// Watches a pipe that a reader might wait on forever: when the watch is not
// over within `seconds`, it opens the pipe's writing end and closes it again,
// which ends such a wait, and notes that it had to.
class CPipeWatch {
 public:
  CPipeWatch(const QString& fifo, int seconds = 60);
  ~CPipeWatch();  // ends the watch
  // Ends the watch; true when a reader had to be set free.
  bool End();

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_over = false;
  std::atomic<bool> m_freed{false};
  std::thread m_thread;
};

// How many times `path` (a file) is opened while `work` runs.
int OpensDuring(const QString& path, const std::function<void()>& work);
