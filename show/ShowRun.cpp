#include "show/ShowRun.h"

#include "app/StartupOptions.h"
#include "lang/Language.h"
#include "show/HeadlessPlayer.h"
#include "sync/SyncOptions.h"
#include "common/QuitSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>

namespace {

bool g_verbose = false;

// Qt's own notes (a missing sound server, plugin chatter) only when asked for.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg || type == QtCriticalMsg || g_verbose)
    std::fputs(qPrintable(QStringLiteral("pelmora: ") + text + u'\n'), stderr);
}

// Matches "--media" and "--media=x" but not "--mediax"; argv[0], the program itself, is skipped.
bool HasArgument(int argc, char** argv, const char* name) {
  const QByteArray withValue = QByteArray(name) + '=';
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], name) == 0 || QByteArray(argv[i]).startsWith(withValue)) return true;
  return false;
}

}  // namespace

bool IsPlayCommand(int argc, char** argv) { return HasArgument(argc, argv, "--play"); }

// A QCoreApplication, also with --media (the music plays through the
// audio-only media service): no display, no platform plugin, and
// QT_QPA_PLATFORM left as it was.
int RunPlayCommand(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pelmora"));

  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("port"), QStringLiteral("Serial device of the servo board."),
                    QStringLiteral("DEVICE")});
  AddShowOptions(parser);
  AddSyncOptions(parser);  // playing in step with other players
  if (!parser.parse(QCoreApplication::arguments())) {
    std::fprintf(stderr, "pelmora: %s\n", parser.errorText().toLocal8Bit().constData());
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "pelmora: unexpected argument \"%s\"\n",
                 parser.positionalArguments().first().toLocal8Bit().constData());
    return 2;
  }
  HeadlessSetup setup;
  const QString usage = ReadShowOptions(parser, &setup.show);
  if (!usage.isEmpty()) {
    std::fprintf(stderr, "pelmora: %s\n", usage.toLocal8Bit().constData());
    return 2;
  }
  QString syncUsage = ReadSyncOptions(parser, &setup.sync);
  if (syncUsage.isEmpty() && setup.sync.Following())
    syncUsage = SyncRefusal(setup.show.remote.listen, setup.show.remote.allow);
  if (!syncUsage.isEmpty()) {
    std::fprintf(stderr, "pelmora: %s\n", syncUsage.toLocal8Bit().constData());
    return 2;
  }
  g_verbose = setup.show.verbose;
  qInstallMessageHandler(QuietMessages);

  // config.ini where the window finds it.
  const QString exeDir = QCoreApplication::applicationDirPath();
  const AppDirs dirs = ResolveAppDirs(exeDir, QFileInfo(exeDir).isWritable(),
                                      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  setup.configDir = dirs.configDir;
  setup.portDevice = parser.value(QStringLiteral("port"));
  InstallLanguage(StartupLanguage(std::nullopt, dirs.configDir));

  CHeadlessPlayer player(setup);
  // SIGTERM and SIGINT end the run between two messages (SIGTERM after the home move, when asked for).
  CQuitSignals quit([&player](int sig) { player.Quit(0, sig == SIGTERM); });
  if (const int code = player.Start()) return code;
  return QCoreApplication::exec();
}
