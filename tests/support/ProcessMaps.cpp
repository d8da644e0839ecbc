/*
 * Cuts each maps line at its first slash; an unreadable maps file gives an empty list.
 */
#include "support/ProcessMaps.h"

#include <QFile>

QStringList MappedFiles(qint64 pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  QStringList files;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    // -1 for mappings without a path, dropped below.
    const int slash = line.indexOf('/');
    const QString file = QString::fromUtf8(line.mid(slash));
    if (slash >= 0 && !files.contains(file)) files << file;
  }
  return files;
}
