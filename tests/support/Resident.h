// The process's resident memory, as the kernel tells it.
#pragma once

#include <QtGlobal>

// VmRSS of /proc/self/status, in KiB; -1 when it cannot be read.
qint64 ResidentKiB();
