/*
 * Takes write permission from a folder, tests the result by creating a probe file, and sets the
 * immutable inode flag if the probe still succeeds. A second probe records whether the folder now
 * refuses new files.
 */
#include "support/ReadOnlyFolder.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool CanCreateIn(const QString& dir) {
  const QByteArray probe = QFile::encodeName(dir + QStringLiteral("/.write-probe"));
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.constData());
  return true;
}

bool SetImmutable(const QString& dir, bool on) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Changes one bit in the flags just read, so the folder's other inode flags survive both
    // setting and clearing.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}
}  // namespace

CReadOnlyFolder::CReadOnlyFolder(const QString& path) : m_path(path) {
  ::chmod(QFile::encodeName(path).constData(), 0555);
  if (CanCreateIn(path)) m_immutable = SetImmutable(path, true);
  m_holds = !CanCreateIn(path);
}

CReadOnlyFolder::~CReadOnlyFolder() {
  // The flag has to go first: an immutable folder refuses the chmod.
  if (m_immutable) SetImmutable(m_path, false);
  ::chmod(QFile::encodeName(m_path).constData(), 0755);
}
