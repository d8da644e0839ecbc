/*
 * Puts finished files in place through system calls, with errno turned into text where a call
 * fails. Moving without replacing tries renameat2, then a hard link, then a checked rename, going
 * on only when the step before is unavailable there. Replacing a whole file writes a temporary
 * name in the target's own folder, flushes it and only then renames it, so the target is never
 * seen half written.
 */
#include "sequence/FileSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString ErrnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

namespace {
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString SyncPath(const QString& path, int flags) {
  const int fd = ::open(Native(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return ErrnoText(errno);
  const int rc = ::fsync(fd);
  // Kept before close, which may overwrite errno.
  const int e = errno;
  ::close(fd);
  return rc == 0 ? QString() : ErrnoText(e);
}
}  // namespace

QString TempPathBeside(const QString& path) {
  const QFileInfo fi(path);
  for (;;) {
    const QString candidate = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                              QStringLiteral(".tmp-") +
                              QString::number(QRandomGenerator::global()->generate(), 16);
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

void RemoveWithJournal(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-journal"));
}

QString SyncFile(const QString& path) { return SyncPath(path, O_RDONLY); }

QString SyncFolderOf(const QString& path) {
  return SyncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

bool SameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  // stat follows symbolic links, so a link and its target count as the same file; a name that
  // cannot be reached gives false.
  if (::stat(Native(a).constData(), &sa) != 0 || ::stat(Native(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool SameBytes(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
  while (!fa.atEnd()) {
    const QByteArray x = fa.read(1 << 16), y = fb.read(1 << 16);
    // An empty block before the end means a failed read: it counts as a difference, and the loop
    // cannot spin on it.
    if (x.isEmpty() || x != y) return false;
  }
  return true;
}

QString LinkNoReplace(const QString& from, const QString& to, bool* exists, bool* unsupported) {
  *exists = *unsupported = false;
  if (::link(Native(from).constData(), Native(to).constData()) == 0) return {};
  const int e = errno;
  *exists = e == EEXIST;
  *unsupported = e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK || e == EXDEV;
  return ErrnoText(e);
}

QString MoveNoReplace(const QString& from, const QString& to, bool* exists) {
  *exists = false;
  if (::renameat2(AT_FDCWD, Native(from).constData(), AT_FDCWD, Native(to).constData(), RENAME_NOREPLACE) == 0)
    return {};
  int e = errno;
  if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP) {
    // No such rename here: a second name, then the first one removed.
    bool unsupported = false;
    const QString why = LinkNoReplace(from, to, exists, &unsupported);
    if (why.isEmpty()) {
      ::unlink(Native(from).constData());
      return {};
    }
    // A taken name or a real failure such as a full disk ends here; only a missing feature goes on
    // to the rename.
    if (*exists || !unsupported) return why;
    // Neither: a plain rename after looking, the best this file system allows.
    struct stat st {};
    // lstat rather than stat, so that a dangling link at `to` counts as taken too.
    if (::lstat(Native(to).constData(), &st) == 0) {
      *exists = true;
      return ErrnoText(EEXIST);
    }
    return RenameOver(from, to);
  }
  *exists = e == EEXIST;
  return ErrnoText(e);
}

QString RenameOver(const QString& from, const QString& to) {
  if (std::rename(Native(from).constData(), Native(to).constData()) != 0) return ErrnoText(errno);
  return {};
}

QString ReplaceWholeFile(const QString& path, const QByteArray& bytes, bool* created) {
  *created = false;
  QString target = path;
  struct stat st {};
  if (::lstat(Native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // A rename onto the link would replace the link itself, so the new file is built beside the
    // one it leads to.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    target = canonical.isEmpty() ? QFile::symLinkTarget(path) : canonical;  // a dangling link: its target made
  }
  const QString temp = TempPathBeside(target);
  // O_EXCL makes the open fail if the name was taken after TempPathBeside looked.
  const int fd = ::open(Native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoText(errno);
  *created = true;
  if (::stat(Native(target).constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  int e = 0;
  // write may take only part of the bytes, so `done` advances by what it took; an interrupted call
  // is tried again.
  for (qsizetype done = 0; done < bytes.size() && e == 0;) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0) done += n;
    else if (n < 0 && errno != EINTR) e = errno;
  }
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  // close can report a late write error; the first error is the one kept, and any error skips the
  // rename.
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && std::rename(Native(temp).constData(), Native(target).constData()) != 0) e = errno;
  if (e == 0) return {};
  ::unlink(Native(temp).constData());
  return ErrnoText(e);
}
