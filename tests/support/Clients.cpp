/*
 * Runs a program in a local event loop that ends on finish, error or timeout, then gathers its
 * output; Curl builds on this and splits the result.
 */
#include "support/Clients.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

ClientRun RunClient(const QString& program, const QStringList& args, int timeoutMs) {
  QProcess p;
  QEventLoop loop;
  QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  p.start(program, args);
  loop.exec();
  // Still running here, as after a timeout: the kill makes exitStatus CrashExit, so exitCode
  // becomes -1.
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
  }
  ClientRun r;
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

bool HaveTool(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

HttpAnswer Curl(const QString& url, const QStringList& extra) {
  const ClientRun r = RunClient(QStringLiteral("curl"),
                                QStringList{"-s", "-m", "10", "-w", "\n%{http_code}"} + extra + QStringList{url});
  HttpAnswer a;
  // The -w text follows the body, so the last newline divides them: "a\nb\n200" gives body "a\nb"
  // and status 200.
  const qsizetype nl = r.out.lastIndexOf('\n');
  a.status = r.out.mid(nl + 1).toInt();
  a.body = nl < 0 ? QByteArray() : r.out.left(nl);
  return a;
}
