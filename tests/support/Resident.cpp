/*
 * Scans the kernel's status text for the "VmRSS:" line and parses the first number after the
 * label.
 */
#include "support/Resident.h"

#include <QByteArray>
#include <QFile>

qint64 ResidentKiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}
