// Whole files as bytes, for comparing what the program wrote byte for byte.
#pragma once

#include <QByteArray>
#include <QString>

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadRaw(const QString& path);
// Writes the bytes as the whole file (fails the running test when it cannot).
void WriteRaw(const QString& path, const QByteArray& bytes);
