/*
 * Guards kill() with two checks, the process state first and then the pid; failing either returns
 * false.
 */
#include "support/Child.h"

#include <QProcess>

#include <csignal>
#include <sys/types.h>

bool SignalChild(const QProcess& process, int sig) {
  if (process.state() == QProcess::NotRunning) return false;
  const qint64 pid = process.processId();
  if (pid <= 0) return false;  // never the group, never "every process"
  return ::kill(pid_t(pid), sig) == 0;
}
