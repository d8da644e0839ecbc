/*
 * Turns the command line into a show run with no window. Options are parsed and checked in turn,
 * the first one refused ending the program with exit code 2, before config.ini's folder is looked
 * for or a host is made. What passes is gathered in one ShowHostSetup, from which the host is
 * built. The host's start decides whether the event loop is entered, and signals then reload the
 * show or end it.
 */
#include "showlist/ShowCommand.h"

#include "app/StartupOptions.h"
#include "common/QuitSignals.h"
#include "lang/Language.h"
#include "showlist/ShowHost.h"
#include "sync/SyncOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>

namespace {

// Debug, info and warning messages from Qt are dropped; critical and fatal ones still reach
// standard error.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg || type == QtCriticalMsg) std::fputs(qPrintable(QStringLiteral("pelmora: ") + text + u'\n'), stderr);
}

int Usage(const QString& why) {
  std::fprintf(stderr, "pelmora: %s\n", why.toLocal8Bit().constData());
  return 2;
}

}  // namespace

// Works on the raw arguments, so it can be asked before a QCoreApplication exists. An argument
// such as --shown does not count, since after the name comes either nothing or an equals sign.
bool IsShowCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "--show") == 0 || QByteArray(argv[i]).startsWith("--show=")) return true;
  return false;
}

int RunShowCommand(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pelmora"));

  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("port"), QStringLiteral("Serial device of the servo board."),
                    QStringLiteral("DEVICE")});
  AddShowOptions(parser);
  // The show's own options.
  parser.addOption({QStringLiteral("show"), QStringLiteral("Run this show file with no window."),
                    QStringLiteral("SHOW.json")});
  parser.addOption({QStringLiteral("stop-on-term"),
                    QStringLiteral("With --show: SIGTERM stops the show gracefully (the row ends, then the home "
                                   "pose) before the program ends.")});
  parser.addOption({QStringLiteral("clock-file"),
                    QStringLiteral("With --show: the schedule's clock reads a local time (ISO 8601) from this file "
                                   "and runs on from when it changed, to try a schedule."),
                    QStringLiteral("FILE")});
  AddSyncOptions(parser);  // in step with other players
  // parse() hands an error back, where process() would end the program itself with Qt's own exit
  // code instead of 2.
  if (!parser.parse(QCoreApplication::arguments())) return Usage(parser.errorText());
  // showHelp() does not return: it prints the help and exits with 0.
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (!parser.positionalArguments().isEmpty())
    return Usage(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
  if (parser.isSet(QStringLiteral("play"))) return Usage(QStringLiteral("--show and --play go alone"));
  ShowOptions show;
  const QString usage = ReadShowOptions(parser, &show);
  if (!usage.isEmpty()) return Usage(usage);
  ShowHostSetup setup;
  if (const QString why = ReadSyncOptions(parser, &setup.sync); !why.isEmpty()) return Usage(why);
  if (setup.sync.Chasing()) return Usage(QStringLiteral("--ltc goes with --play"));
  // The refusal depends on the remote's options, so ReadShowOptions must have filled `show` before
  // this.
  if (setup.sync.Following())
    if (const QString why = SyncRefusal(show.remote.listen, show.remote.allow); !why.isEmpty()) return Usage(why);
  setup.showFile = QFileInfo(parser.value(QStringLiteral("show"))).absoluteFilePath();
  if (parser.value(QStringLiteral("show")).isEmpty()) return Usage(QStringLiteral("--show takes a show file"));
  setup.remote = show.remote;
  setup.boards = show.boards;
  setup.stopOnTerm = parser.isSet(QStringLiteral("stop-on-term"));
  setup.clockFile = parser.value(QStringLiteral("clock-file"));
  setup.portDevice = parser.value(QStringLiteral("port"));
  qInstallMessageHandler(Quiet);

  const QString exeDir = QCoreApplication::applicationDirPath();
  const AppDirs dirs = ResolveAppDirs(exeDir, QFileInfo(exeDir).isWritable(),
                                      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  setup.configDir = dirs.configDir;
  InstallLanguage(StartupLanguage(std::nullopt, dirs.configDir));

  CShowHost host(setup);
  // Declared after the host it refers to, so it is destroyed first and no signal reaches a host
  // already gone.
  CQuitSignals quit([&host](int sig) {
    if (sig == SIGHUP)
      host.Reload();
    else
      host.Terminate();
  });
  // SIGHUP's default action ends a process; caught, it comes to the function above as a reload.
  quit.Catch(SIGHUP);
  if (const int code = host.Start()) return code;
  return QCoreApplication::exec();
}
