#include "app/StartupOptions.h"

// An installed program (one that runs from a bin folder) or one whose folder
// cannot be written keeps its files in the user's folders; a program run
// from its build folder keeps them beside itself.
AppDirs ResolveAppDirs(const QString& exeDir, bool exeDirWritable, const QString& xdgConfigDir,
                       const QString& xdgDataDir) {
  QString dir = exeDir;
  while (dir.endsWith(u'/') && dir.size() > 1) dir.chop(1);
  const bool installed = dir.endsWith(QStringLiteral("/bin")) || dir == QStringLiteral("/bin");
  if (exeDirWritable && !installed) return {exeDir, exeDir};
  return {xdgConfigDir, xdgDataDir};
}
