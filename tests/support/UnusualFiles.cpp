/*
 * Gives tests files that cannot be read normally, and the means to see how code copes with them.
 * MakeWriteOnly prepares a file through CAsOtherUser::Own, which has to happen while still root,
 * before a CAsOtherUser object switches the effective user. CPipeWatch waits on its own thread and
 * shares m_over with End() under a mutex. OpensDuring counts opens through inotify.
 */
#include "support/UnusualFiles.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool OtherUser(uid_t* uid, gid_t* gid) {
  const passwd* pw = getpwnam("nobody");
  if (!pw) return false;
  *uid = pw->pw_uid;
  *gid = pw->pw_gid;
  return true;
}
}  // namespace

CAsOtherUser::CAsOtherUser() {
  if (geteuid() != 0) return;
  uid_t uid;
  gid_t gid;
  // The group first: once the user is not root, the group cannot change.
  m_ok = OtherUser(&uid, &gid) && setegid(gid) == 0 && seteuid(uid) == 0;
  // Set even when a step failed, so the destructor also undoes a group change whose user change
  // did not follow.
  m_switched = true;
}

CAsOtherUser::~CAsOtherUser() {
  if (!m_switched) return;
  // The saved user is still root, so both come back.
  (void)seteuid(0);
  (void)setegid(0);
}

// Once the effective user is not root this changes nothing and still returns true. For a symbolic
// link, lchown changes the link, not its target.
bool CAsOtherUser::Own(const QString& path) {
  if (geteuid() != 0) return true;
  uid_t uid;
  gid_t gid;
  return OtherUser(&uid, &gid) && ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

bool MakeWriteOnly(const QString& path) {
  return CAsOtherUser::Own(QFileInfo(path).absolutePath()) && CAsOtherUser::Own(path) &&
         ::chmod(QFile::encodeName(path).constData(), 0200) == 0;
}

CPipeWatch::CPipeWatch(const QString& fifo, int seconds) {
  const QByteArray name = QFile::encodeName(fifo);
  m_thread = std::thread([this, name, seconds] {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_over; })) return;
    // Opening without waiting succeeds only when a reader is there.
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      m_freed = true;
      ::close(fd);
    }
  });
}

CPipeWatch::~CPipeWatch() { End(); }

bool CPipeWatch::End() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_over = true;
  }
  m_cv.notify_all();
  // Joining first makes m_freed final; the joinable check lets the destructor call End() again
  // after a test did.
  if (m_thread.joinable()) m_thread.join();
  return m_freed;
}

int OpensDuring(const QString& path, const std::function<void()>& work) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0 || inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN) < 0) {
    if (fd >= 0) ::close(fd);
    // Without a watch, `work` is never run.
    return -1;
  }
  work();
  int opens = 0;
  alignas(inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // The descriptor is non-blocking, so an empty queue makes read fail, which ends the loop.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->mask & IN_OPEN) ++opens;
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  }
  ::close(fd);
  return opens;
}
