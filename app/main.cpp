// The program: one modal window; the program ends when it ends.
#include "app/PelmoraDlg.h"
#include "lang/Language.h"
#include "link/SerialDevices.h"
#include "interchange/InterchangeCommand.h"
#include "legacy/ImportCommand.h"
#include "remote/RemoteGlue.h"
#include "show/ShowRun.h"
#include "showlist/ShowCommand.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char* argv[]) {
  // --list-ports needs no window (nor a display): it prints the serial devices and ends.
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "--list-ports") == 0) {
      QCoreApplication core(argc, argv);
      return PrintSerialDevices(stdout);
    }
  // "--import OLD.mdb NEW.mdb" converts a legacy sequence file and ends,
  // without a window or a display.
  if (IsImportCommand(argc, argv)) return RunImportCommand(argc, argv);
  // "--export SEQ OUT" writes a sequence as another tool's file and ends.
  if (IsExportCommand(argc, argv)) return RunExportCommand(argc, argv);
  // "--play FILE" plays with no window and no display (show/ShowRun.h).
  if (IsPlayCommand(argc, argv)) return RunPlayCommand(argc, argv);
  // "--show SHOW.json" runs a show with no window (showlist/ShowCommand.h).
  if (IsShowCommand(argc, argv)) return RunShowCommand(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("pelmora"));

  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("port"), QStringLiteral("Serial device of the servo board."),
                    QStringLiteral("DEVICE")});
  parser.addOption({QStringLiteral("list-ports"), QStringLiteral("List the serial devices present and exit.")});
  parser.addOption({QStringLiteral("lang"),
                    QStringLiteral("The language of the window for this run: zh (Chinese) or en (English). "
                                   "Default: the one chosen in the menu, else the locale's."),
                    QStringLiteral("zh|en")});
  parser.addOption({QStringLiteral("import"),
                    QStringLiteral("Convert the legacy Access sequence file OLD.mdb, or another tool's file (our "
                                   "CSV, frames CSV, VSA CSV or BIN, Blender servo JSON, Maestro settings, "
                                   "FSEQ; told from its content), into NEW.mdb (given after it), then exit; "
                                   "the exit code is 3 when lines hold values outside the board's or the "
                                   "channels' ranges (named on standard error)."),
                    QStringLiteral("OLD.mdb")});
  AddInterchangeImportOptions(parser);
  AddExportOptions(parser);
  AddShowOptions(parser);
  // A usage error ends the program with code 2, as --lang's does.
  if (!parser.parse(QCoreApplication::arguments())) {
    std::fprintf(stderr, "pelmora: %s\n", parser.errorText().toLocal8Bit().constData());
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  ShowOptions show;
  const QString usage = ReadShowOptions(parser, &show);
  if (!usage.isEmpty()) {
    std::fprintf(stderr, "pelmora: %s\n", usage.toLocal8Bit().constData());
    return 2;
  }
  const std::optional<UiLanguage> lang = ParseLanguageCode(parser.value(QStringLiteral("lang")));
  if (parser.isSet(QStringLiteral("lang")) && !lang) {
    std::fprintf(stderr, "pelmora: --lang takes zh or en, not \"%s\"\n",
                 parser.value(QStringLiteral("lang")).toLocal8Bit().constData());
    return 2;
  }

  const QString exeDir = QCoreApplication::applicationDirPath();
  const AppDirs dirs = ResolveAppDirs(
      exeDir, QFileInfo(exeDir).isWritable(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  QDir().mkpath(dirs.configDir);
  QDir().mkpath(dirs.dataDir);

  // The window's language: --lang, else the operator's choice kept in
  // config.ini, else the locale. Qt's standard buttons ("确定", "取消") follow.
  InstallLanguage(StartupLanguage(lang, dirs.configDir));

  StartupOptions options;
  options.configDir = dirs.configDir;
  options.dataDir = dirs.dataDir;
  options.portDevice = parser.value(QStringLiteral("port"));
  options.boards = show.boards;

  CPelmoraDlg dlg(options);
  // The remote control, when asked for, listens before the window opens and
  // acts once it runs; a port it cannot have (another program holds it)
  // ends the program before the window opens, with code 1: no usage error.
  const QString refused = StartWindowRemote(dlg, &dlg, show.remote);
  if (!refused.isEmpty()) {
    std::fprintf(stderr, "pelmora: %s\n", refused.toLocal8Bit().constData());
    return 1;
  }
  dlg.DoModal();
  return 0;
}
