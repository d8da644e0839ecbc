// What the program is given at start: the folders of config.ini and data.mdb,
// and the serial device named on the command line.
#pragma once

#include "remote/RemoteOptions.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class CMediaService;
class QCommandLineParser;

struct StartupOptions {
  QString configDir;   // folder of config.ini
  QString dataDir;     // folder of data.mdb
  QString portDevice;  // --port: overrides config.ini's "串口"/"端口" and /dev/ttyS0
  QMap<int, QString> boards;  // --board K=DEVICE: overrides config.ini's "板K"/"端口" for this run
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

// Show mode: the remote control (--osc, --http, --listen, --token,
// --token-file or PELMORA_TOKEN, --allow)
// for the window and for --play, and the options of --play itself.
struct ShowOptions {
  RemoteOptions remote;
  QString playFile;   // --play FILE: play it with no window
  QString mediaFile;  // --media FILE: music alongside
  bool loop = false;  // --loop: wrap to line 1 after the last row
  int fromLine = 1;   // --from LINE (1-based)
  bool verbose = false;
  int leadInMs = -1;        // --lead-in MS (0..5000); -1: config.ini's [安全] 缓入毫秒
  bool homeOnExit = false;  // --home-on-exit: the home move before a SIGTERM'd run ends
  QMap<int, QString> boards;  // --board K=DEVICE: board K's device for this run (K 2..8)
};
void AddShowOptions(QCommandLineParser& parser);
// Reads the show options of a parsed command line (and PELMORA_TOKEN from
// the environment, with --osc or --http, then takes it out of the
// environment); returns the usage error (for standard error, exit code 2),
// empty when there is none.
QString ReadShowOptions(const QCommandLineParser& parser, ShowOptions* out);
