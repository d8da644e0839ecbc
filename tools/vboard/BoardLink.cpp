/*
 * Makes and removes the board's symlink, looking at what holds the name before touching it.
 * PlaceLink creates a missing link, refuses a name in use and replaces a dangling link;
 * RemoveLinkIfOurs deletes the link only while it still points to the given target.
 */
#include "tools/vboard/BoardLink.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString LinkTarget(const QByteArray& path) {
  char buf[4096];
  // readlink adds no terminating zero, so the length must come from its result.
  const ssize_t n = ::readlink(path.constData(), buf, sizeof buf - 1);
  if (n < 0) return QString();
  return QFile::decodeName(QByteArray(buf, int(n)));
}

QString Errno() { return QString::fromLocal8Bit(std::strerror(errno)); }
}  // namespace

bool PlaceLink(const QString& path, const QString& target, QString* error) {
  const QByteArray p = QFile::encodeName(path);
  const QByteArray t = QFile::encodeName(target);
  struct stat st {};
  // lstat looks at the link itself; stat would report a dangling link as missing.
  if (::lstat(p.constData(), &st) != 0) {
    if (errno != ENOENT) {
      if (error) *error = QStringLiteral("cannot use %1: %2").arg(path, Errno());
      return false;
    }
    // symlink fails if the name has appeared since the check, so nothing is overwritten.
    if (::symlink(t.constData(), p.constData()) != 0) {
      if (error) *error = QStringLiteral("cannot make the link %1: %2").arg(path, Errno());
      return false;
    }
    return true;
  }
  if (!S_ISLNK(st.st_mode)) {
    if (error) *error = QStringLiteral("%1 exists and is not a symlink; it is left alone").arg(path);
    return false;
  }
  struct stat to {};
  if (::stat(p.constData(), &to) == 0) {
    if (error)
      *error = QStringLiteral("%1 links to %2, which is in use; remove the link or choose another path")
                   .arg(path, LinkTarget(p));
    return false;
  }
  // Stale: swap in the new link in one step.
  const QByteArray tmp = p + ".vboard-" + QByteArray::number(qint64(::getpid()));
  ::unlink(tmp.constData());
  // rename replaces the old link atomically, so the name is never absent in between.
  if (::symlink(t.constData(), tmp.constData()) != 0 || ::rename(tmp.constData(), p.constData()) != 0) {
    // The message is built before the unlink below, which may change errno.
    if (error) *error = QStringLiteral("cannot replace the stale link %1: %2").arg(path, Errno());
    ::unlink(tmp.constData());
    return false;
  }
  return true;
}

bool RemoveLinkIfOurs(const QString& path, const QString& target) {
  const QByteArray p = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  if (LinkTarget(p) != target) return false;
  return ::unlink(p.constData()) == 0;
}
