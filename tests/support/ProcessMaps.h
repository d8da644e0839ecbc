// The files (shared libraries, plugins) a running process has mapped, read
// from /proc/PID/maps, each once.
#pragma once

#include <QStringList>

QStringList MappedFiles(qint64 pid);
