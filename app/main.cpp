// The program: one modal window; the program ends when it ends.
#include "app/PelmoraDlg.h"
#include "link/SerialDevices.h"
#include "legacy/ImportCommand.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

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
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("pelmora"));

  // The window speaks Chinese; so do the standard buttons ("确定", "取消").
  QTranslator qtTranslator;
  if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);

  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("port"), QStringLiteral("Serial device of the servo board."),
                    QStringLiteral("DEVICE")});
  parser.addOption({QStringLiteral("list-ports"), QStringLiteral("List the serial devices present and exit.")});
  parser.addOption({QStringLiteral("import"),
                    QStringLiteral("Convert the legacy Access sequence file OLD.mdb into NEW.mdb (given after "
                                   "it), then exit."),
                    QStringLiteral("OLD.mdb")});
  parser.process(app);

  const QString exeDir = QCoreApplication::applicationDirPath();
  const AppDirs dirs = ResolveAppDirs(
      exeDir, QFileInfo(exeDir).isWritable(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  QDir().mkpath(dirs.configDir);
  QDir().mkpath(dirs.dataDir);

  StartupOptions options;
  options.configDir = dirs.configDir;
  options.dataDir = dirs.dataDir;
  options.portDevice = parser.value(QStringLiteral("port"));

  CPelmoraDlg dlg(options);
  dlg.DoModal();
  return 0;
}
