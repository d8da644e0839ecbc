#include "support/Requirement.h"

QString InstallTestPackagesHint() {
  // The names come from tools/deps.sh at configure time (tests/CMakeLists.txt).
  return QStringLiteral("sudo apt-get install " PELMORA_TEST_PACKAGES " (or run ./test.sh, which installs them)");
}

bool UnderCi() { return qEnvironmentVariableIsSet("CI"); }
