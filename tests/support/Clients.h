// Real network clients run by tests (curl, oscsend, chromium) while the
// test's own event loop, and so the listeners under test, keep running.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ClientRun {
  int exitCode = -1;  // -1: crashed, or killed after the time allowed
  QByteArray out;
  QByteArray err;
};
ClientRun RunClient(const QString& program, const QStringList& args, int timeoutMs = 20000);

bool HaveTool(const char* tool);

// curl's answer: the status code (0: no answer) and the body.
struct HttpAnswer {
  int status = 0;
  QByteArray body;
};
HttpAnswer Curl(const QString& url, const QStringList& extra = {});

// Leaves the test (skipped, or failed under CI) when `tool` is missing.
#define REQUIRE_TOOL(tool, package)                                                               \
  PELMORA_REQUIRE(HaveTool(tool), QStringLiteral(tool " is missing: sudo apt-get install " package \
                                                      " (or: ") + InstallTestPackagesHint() + ")")
