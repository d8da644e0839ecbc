/*
 * Finds and deletes the temporary files an interrupted write left beside its target. The folder
 * listing is narrowed by name, file kind and age, and the device and inode of what remains are
 * looked up among the descriptors of running processes. Files found open there are kept.
 */
#include "sequence/WriteLeftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using FileId = std::pair<dev_t, ino_t>;

// The files among `wanted` that some process holds open, as far as /proc
// shows (processes of other users are not shown to us, nor is their use of
// our folders likely).
std::set<FileId> OpenFiles(const std::set<FileId>& wanted) {
  std::set<FileId> open;
  DIR* proc = ::opendir("/proc");
  if (!proc) return open;
  while (const dirent* p = ::readdir(proc)) {
    if (p->d_name[0] < '0' || p->d_name[0] > '9') continue;
    const QByteArray fdDir = QByteArray("/proc/") + p->d_name + "/fd";
    DIR* fds = ::opendir(fdDir.constData());
    if (!fds) continue;
    while (const dirent* f = ::readdir(fds)) {
      if (f->d_name[0] == '.') continue;
      struct stat st {};
      // stat follows the descriptor's link to the open file itself, so the match rests on device
      // and inode, not on how a path is written. A descriptor closed meanwhile is skipped.
      if (::stat((fdDir + '/' + f->d_name).constData(), &st) != 0) continue;
      const FileId id{st.st_dev, st.st_ino};
      if (wanted.count(id)) open.insert(id);
    }
    ::closedir(fds);
  }
  ::closedir(proc);
  return open;
}

}  // namespace

bool IsWriteLeftoverName(const QString& fileName, const QString& target) {
  // The target's name is escaped so that its dots match only dots. For "a.mdb", ".a.mdb.tmp-1f"
  // and ".a.mdb.jet.2.tmp-1f-journal" match, ".a.mdb.tmp-XY" does not.
  const QRegularExpression own(QStringLiteral("^\\.%1(\\.jet(\\.[0-9]+)?|\\.building)?\\.tmp-[0-9a-f]{1,8}(-journal)?$")
                                   .arg(QRegularExpression::escape(target)));
  return own.match(fileName).hasMatch();
}

QStringList RemoveWriteLeftovers(const QString& path) {
  const QFileInfo target(path);
  const QDir folder = target.absoluteDir();
  const QStringList names =
      folder.entryList({QStringLiteral(".") + target.fileName() + QStringLiteral("*")},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  const qint64 quietBefore = QDateTime::currentSecsSinceEpoch() - kLeftoverQuietSeconds;
  std::set<FileId> candidates;
  QStringList found;
  for (const QString& name : names) {
    if (!IsWriteLeftoverName(name, target.fileName())) continue;
    struct stat st {};
    if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A file changed 59 seconds ago stays, as does one dated in the future; one changed 61 seconds
    // ago goes on to the open-file check.
    if (st.st_mtime > quietBefore) continue;  // a write may be going on
    candidates.insert({st.st_dev, st.st_ino});
    found << name;
  }
  if (found.isEmpty()) return {};
  const std::set<FileId> open = OpenFiles(candidates);
  QStringList removed;
  for (const QString& name : std::as_const(found)) {
    const QByteArray native = QFile::encodeName(folder.filePath(name));
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (open.count({st.st_dev, st.st_ino})) continue;
    // A file that cannot be unlinked is left out of the result, with no error raised.
    if (::unlink(native.constData()) == 0) removed << name;
  }
  return removed;
}
