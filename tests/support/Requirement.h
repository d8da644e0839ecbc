// What a test needs from outside the program (a tool, a built helper). On a
// developer's machine a missing one skips the test with a message that says
// exactly what to install or build; under CI (the CI environment variable
// set to anything but empty, "false" or "0") it fails the test, because CI's ./test.sh installs and builds
// everything the tests need, so a skip there would hide a broken setup.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtTest>

// "sudo apt-get install <packages>" for the Debian packages tools/deps.sh
// names for the tests.
QString InstallTestPackagesHint();
// True when running under CI: CI set, and not empty, "false" or "0".
bool UnderCi();

// Leaves the calling test function (skipped, or failed under CI) when
// `present` is false; `why` says what is missing and what to do about it.
#define PELMORA_REQUIRE(present, why)                                     \
  do {                                                                    \
    if (!(present)) {                                                     \
      const QByteArray pelmoraWhy = QString(why).toUtf8();                \
      if (UnderCi()) QFAIL(("under CI: " + pelmoraWhy).constData());      \
      QSKIP(pelmoraWhy.constData());                                      \
    }                                                                     \
  } while (false)
