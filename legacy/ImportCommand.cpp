#include "legacy/ImportCommand.h"

#include "interchange/InterchangeCommand.h"
#include "interchange/InterchangeFiles.h"
#include "lang/Language.h"
#include "legacy/JetFile.h"
#include "legacy/JetConvert.h"
#include "res/Strings.h"
#include "res/StringsJet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {
using Str::T;  // texts in the language of the run

// Line breaks become spaces, so that a message of several lines still comes out as one.
void Line(FILE* to, QString text) {
  text.replace(u'\n', u' ');
  std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
  std::fflush(to);
}
}  // namespace

bool IsImportCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // What follows "--" is a file name, even if it reads "--import".
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--import") == 0 || std::strncmp(argv[i], "--import=", 9) == 0) return true;
  }
  return false;
}

int RunImportCommand(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pelmora"));
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("import"),
                    QStringLiteral("Convert the legacy Access sequence file OLD.mdb into the new sequence "
                                   "file NEW.mdb (which must not exist), then exit: 0 when converted; 3 when "
                                   "converted with lines whose values lie outside 0..250, a channel's limits "
                                   "or 120..5000 ms (named on standard error; NEW.mdb holds them as they "
                                   "were); 1 when not converted (NEW.mdb not made); 2 for a usage error."),
                    QStringLiteral("OLD.mdb")});
  parser.addPositionalArgument(QStringLiteral("NEW.mdb"), QStringLiteral("The sequence file to make."));
  parser.addOption({QStringLiteral("lang"), QStringLiteral("The language of the messages: zh or en."),
                    QStringLiteral("zh|en")});
  AddInterchangeImportOptions(parser);
  const bool parsed = parser.parse(QCoreApplication::arguments());
  // The messages speak the window's language: --lang, else the choice kept
  // in config.ini, else the locale.
  const std::optional<UiLanguage> lang = ParseLanguageCode(parser.value(QStringLiteral("lang")));
  InstallLanguage(ChooseLanguage(lang, StoredLanguage(ProgramConfigFile()), QLocale::system()));
  parser.setApplicationDescription(T(Str::kImportUsage));
  if (!parsed) {
    Line(stderr, parser.errorText() + QStringLiteral(" — ") + T(Str::kImportUsage));
    return 2;
  }
  if (parser.isSet(QStringLiteral("lang")) && !lang) {
    Line(stderr, QStringLiteral("--lang: zh, en — ") + T(Str::kImportUsage));
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  const QString from = parser.value(QStringLiteral("import"));
  const QStringList rest = parser.positionalArguments();
  if (from.isEmpty() || rest.size() != 1 || rest.first().isEmpty()) {
    Line(stderr, T(Str::kImportUsage));
    return 2;
  }
  const QString oldPath = QFileInfo(from).absoluteFilePath();
  const QString newPath = QFileInfo(rest.first()).absoluteFilePath();
  // Any other tool's file is told from its content (interchange/); a file
  // of no kind known gets the Jet reader's answer, as it always did.
  if (QFileInfo(oldPath).isFile() && !IsJetFile(oldPath) &&
      (parser.isSet(QStringLiteral("format")) || IsInterchangeFile(oldPath)))
    return RunInterchangeImport(parser, oldPath, newPath);
  std::vector<MotionRecord> rows;
  try {
    ImportJetFile(oldPath, newPath, &rows);
  } catch (const CEngineError& e) {
    Line(stderr, e.description);
    return 1;
  }
  Line(stdout, T(Str::kImportDone).arg(oldPath, newPath).arg(rows.size()));
  // The lines a damaged file may have changed, against the limits the
  // window's sliders would take: every one named, and an exit code of its own.
  const std::vector<int> outside = RowsOutsideLimits(rows, ConfiguredChannelLimits(ProgramConfigFile()));
  if (outside.empty()) return 0;
  Line(stderr, T(Str::kImportRowsOutside).arg(newPath, RowsOutsideText(outside, 0)));
  return kImportRowsToCheck;
}
