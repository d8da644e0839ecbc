/*
 * Reads and writes through QFile without the Text flag, so line endings pass through unchanged on
 * every platform.
 */
#include "support/Files.h"

#include <QFile>
#include <QtTest>

QByteArray ReadRaw(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}
