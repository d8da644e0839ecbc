#include "app/StartupOptions.h"

AppDirs ResolveAppDirs(const QString& exeDir, bool exeDirWritable, const QString& xdgConfigDir,
                       const QString& xdgDataDir) {
  if (exeDirWritable) return {exeDir, exeDir};
  return {xdgConfigDir, xdgDataDir};
}
