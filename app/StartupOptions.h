// What the program is given at start: the folders of config.ini and data.mdb,
// and the serial device named on the command line.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class CMediaService;

struct StartupOptions {
  QString configDir;   // folder of config.ini
  QString dataDir;     // folder of data.mdb
  QString portDevice;  // --port: overrides config.ini's "串口"/"端口" and /dev/ttyS0
  // Makes the media layer; empty means the Qt Multimedia one. Tests give a fake.
  std::function<std::unique_ptr<CMediaService>()> mediaFactory;
};

// The program's folders: beside the executable while that folder is writable
// and is not a bin folder of an installation, else the user's configuration
// and data folders.
struct AppDirs {
  QString configDir;
  QString dataDir;
};
AppDirs ResolveAppDirs(const QString& exeDir, bool exeDirWritable, const QString& xdgConfigDir,
                       const QString& xdgDataDir);
