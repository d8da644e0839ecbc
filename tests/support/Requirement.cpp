#include "support/Requirement.h"

QString InstallTestPackagesHint() {
  // The names come from tools/deps.sh at configure time (tests/CMakeLists.txt).
  return QStringLiteral("sudo apt-get install " PELMORA_TEST_PACKAGES " (or run ./test.sh, which installs them)");
}

// CI services set CI to "true" (or "1"); a CI that is empty, "false" or "0"
// is a developer saying "not CI".
bool UnderCi() {
  const QString ci = qEnvironmentVariable("CI").trimmed().toLower();
  return !ci.isEmpty() && ci != QLatin1String("false") && ci != QLatin1String("0");
}
