/*
 * Runs an import or an export from the command line and turns its outcome into an exit code. Each
 * run parses its options into a plain options struct, adds the channels of config.ini, and then
 * reads, converts and writes through the interchange functions. Errors thrown on the way are
 * caught here, printed on standard error and returned as 1, while a bad option ends the run with 2
 * before a sequence file is touched. An import goes on to offer or store the file's own channels
 * and to check the rows against the limits.
 */
#include "interchange/InterchangeCommand.h"

#include "interchange/InterchangeFiles.h"
#include "lang/Language.h"
#include "legacy/ImportCommand.h"
#include "legacy/JetRowCheck.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"
#include "res/StringsJet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>

namespace {
using Str::T;

void Line(FILE* to, QString text) {
  text.replace(u'\n', u' ');
  std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
  std::fflush(to);
}

int Usage(const char* usage, const QString& why = QString()) {
  Line(stderr, (why.isEmpty() ? QString() : why + QStringLiteral(" — ")) + T(usage));
  return 2;
}

// "A-B" with A < B, both within lo..hi.
bool ParseRange(const QString& text, int lo, int hi, int* a, int* b) {
  // At most seven digits a side keeps toInt far from overflow; a sign, a fraction or a missing end
  // does not match.
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*(\\d{1,7})\\s*-\\s*(\\d{1,7})\\s*$")).match(text);
  if (!m.hasMatch()) return false;
  *a = m.captured(1).toInt();
  *b = m.captured(2).toInt();
  // The ends must differ, so "5-5" fails here. By then *a and *b hold the parsed numbers, so a
  // caller that goes on after false has to set them again.
  return *a >= lo && *b <= hi && *a < *b;
}

bool ParseNumber(const QString& text, double lo, double hi, double* v) {
  bool ok = false;
  *v = text.toDouble(&ok);
  // A NaN fails both comparisons and is refused like a number out of range.
  return ok && *v >= lo && *v <= hi;
}

QString Option(const char* name) { return QString::fromLatin1(name); }
}  // namespace

void AddInterchangeImportOptions(QCommandLineParser& parser) {
  parser.addOption({Option("format"),
                    QStringLiteral("With --import: the kind of FILE (csv, frames, vsa, vsa-bin, blender, maestro, "
                                   "fseq); it must agree with the content (vsa-bin, which has none, is taken as said). "
                                   "With --export: csv, frames, vsa, fseq or blender (default from OUT's extension)."),
                    QStringLiteral("KIND")});
  parser.addOption({Option("fps"), QStringLiteral("Frames per second of VSA files (default 30); with --export, of "
                                                  "frames, VSA and Blender files."),
                    QStringLiteral("N")});
  parser.addOption({Option("tracks"), QStringLiteral("Tracks per frame of a VSA BIN file."), QStringLiteral("N")});
  parser.addOption({Option("us-range"), QStringLiteral("Pulse widths in µs that span each channel's limits "
                                                       "(Blender, Maestro; default 500-2500)."),
                    QStringLiteral("A-B")});
  parser.addOption({Option("sequence"), QStringLiteral("The Maestro sequence to import (default the first)."),
                    QStringLiteral("NAME")});
  parser.addOption({Option("apply-channels"),
                    QStringLiteral("Write the Maestro file's channel names, limits and homes into config.ini.")});
  parser.addOption({Option("channels"), QStringLiteral("The FSEQ channels taken as ours from 1: 1..16, then 17.. where config.ini defines their boards (default from 1)."),
                    QStringLiteral("FIRST-LAST")});
}

int RunInterchangeImport(const QCommandLineParser& parser, const QString& from, const QString& to) {
  ImportOptions o;
  if (parser.isSet(Option("format"))) {
    // An unknown name gives an empty kind, which further on would mean detection by content, so it
    // is stopped here.
    o.kind = FileKindFromName(parser.value(Option("format")));
    if (!o.kind) return Usage(Str::kIxImportUsage, QStringLiteral("--format"));
  }
  if (parser.isSet(Option("fps")) && !ParseNumber(parser.value(Option("fps")), 1, 1000, &o.fps))
    return Usage(Str::kIxImportUsage, QStringLiteral("--fps: 1..1000"));
  if (parser.isSet(Option("tracks"))) {
    double t = 0;
    // The range is tested first, so int(t) cannot overflow; 2.5 then fails because int(t) is 2.
    if (!ParseNumber(parser.value(Option("tracks")), 1, 4096, &t) || t != int(t))
      return Usage(Str::kIxImportUsage, QStringLiteral("--tracks: 1..4096"));
    o.tracks = int(t);
  }
  if (parser.isSet(Option("us-range")) && !ParseRange(parser.value(Option("us-range")), 0, 100000, &o.usLow, &o.usHigh))
    return Usage(Str::kIxImportUsage, QStringLiteral("--us-range: A-B"));
  if (parser.isSet(Option("channels")) &&
      !ParseRange(parser.value(Option("channels")), 1, 16777216, &o.firstChannel, &o.lastChannel)) {
    // One channel alone ("5-5") is a range too.
    const QStringList two = parser.value(Option("channels")).split(u'-');
    // For "5-5" both parts are "5" and channel 5 becomes first and last. Text that is no number
    // gives 0 from toInt and fails the test against 1, as "x-x" does.
    if (two.size() != 2 || two[0].trimmed() != two[1].trimmed() || two[0].trimmed().toInt() < 1)
      return Usage(Str::kIxImportUsage, QStringLiteral("--channels: FIRST-LAST"));
    o.firstChannel = o.lastChannel = two[0].trimmed().toInt();
  }
  o.sequence = parser.value(Option("sequence"));
  o.useFileChannels = parser.isSet(Option("apply-channels"));
  const QString config = ProgramConfigFile();
  o.channels = ChannelsOfConfig(config);
  o.extraChannels = ExtraChannelsOfConfig(config);  // channels 17.. to the boards config.ini defines

  Imported got;
  // Both steps share one try: a file refused by ImportFile never reaches WriteImportedSequence, so
  // no sequence file is made for it.
  try {
    got = ImportFile(from, o);
    WriteImportedSequence(to, got);
  } catch (const InterchangeError& e) {
    Line(stderr, T(Str::kIxRefused).arg(from, e.description));
    return 1;
  } catch (const CEngineError& e) {
    Line(stderr, T(Str::kIxRefused).arg(from, e.description));
    return 1;
  }
  const QString kind = FileKindName(got.kind);
  if (got.reduced)
    Line(stdout, T(Str::kIxImportDone).arg(from, kind, to).arg(got.rows.size()).arg(got.sourceFrames)
                     .arg(got.largestError, 0, 'f', 2));
  else
    Line(stdout, T(Str::kIxImportRows).arg(from, kind, to).arg(got.rows.size()));
  for (const QString& note : got.notCarried) Line(stdout, note);
  if (!got.song.isEmpty()) Line(stdout, T(Str::kIxSong).arg(got.song));
  // The rows are checked against the channels that hold once the run ends: those of config.ini, or
  // the file's own only after they were written successfully.
  ChannelSet limitsFrom = o.channels;
  if (got.fileChannels) {
    if (!o.useFileChannels) {
      Line(stdout, T(Str::kIxChannelsOffered));
    } else {
      const QString why = WriteChannelsToConfig(config, *got.fileChannels);
      if (why.isEmpty()) {
        Line(stdout, T(Str::kIxChannelsWritten).arg(config));
        limitsFrom = *got.fileChannels;
      } else {
        // The sequence file exists by now, so this failure is reported but leaves the exit code to
        // the row check below.
        Line(stderr, T(Str::kIxChannelsNotWritten).arg(why));
      }
    }
  }
  ChannelLimits limits{};
  // A channel's two limits may come in either order; 200 and 50 are checked as 50 to 200.
  for (int k = 0; k < kChannelCount; ++k)
    limits[size_t(k)] = {std::min(limitsFrom[size_t(k)].minLimit, limitsFrom[size_t(k)].maxLimit),
                         std::max(limitsFrom[size_t(k)].minLimit, limitsFrom[size_t(k)].maxLimit)};
  // The new file stays in place when rows lie outside; the separate exit code tells a script to
  // look at them.
  const std::vector<int> outside = RowsOutsideLimits(got.rows, limits);
  if (outside.empty()) return 0;
  Line(stderr, T(Str::kImportRowsOutside).arg(to, RowsOutsideText(outside, 0)));
  return kImportRowsToCheck;
}

// Looks at the raw arguments, so it needs no QCoreApplication; RunExportCommand makes its own. A
// bare "--" ends the options, and an "--export" after it is an ordinary argument. The 9 is the
// length of "--export=", so "--exported" does not match.
bool IsExportCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--export") == 0 || std::strncmp(argv[i], "--export=", 9) == 0) return true;
  }
  return false;
}

// The shared options --format, --fps and --us-range are left out, because a parser that also has
// the import options holds them already and addOption refuses a name twice. RunExportCommand adds
// them itself.
void AddExportOptions(QCommandLineParser& parser) {
  parser.addOption({Option("export"),
                    QStringLiteral("Write the sequence file SEQ.mdb as another tool's file OUT (given after it), then "
                                   "exit: our CSV, frames CSV, VSA CSV, FSEQ v2 or Blender JSON (--format, --fps, --step)."),
                    QStringLiteral("SEQ.mdb")});
  parser.addOption({Option("step"), QStringLiteral("With --export to FSEQ: ms per frame, 20, 25 or 50 (default 25)."),
                    QStringLiteral("MS")});
}

int RunExportCommand(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pelmora"));
  QCommandLineParser parser;
  parser.addHelpOption();
  AddExportOptions(parser);
  parser.addOption({Option("format"), QStringLiteral("csv, frames, vsa, fseq or blender."), QStringLiteral("KIND")});
  parser.addOption({Option("fps"), QStringLiteral("Frames per second (frames 50, VSA and Blender 30)."), QStringLiteral("N")});
  parser.addOption({Option("us-range"), QStringLiteral("Blender: the pulse widths of each channel's limits."),
                    QStringLiteral("A-B")});
  parser.addOption({Option("lang"), QStringLiteral("The language of the messages: zh or en."), QStringLiteral("zh|en")});
  parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
  // parse() only reports an error, where process() would print it and exit. That leaves time to
  // install the language first, so that even a parse error comes out in it.
  const bool parsed = parser.parse(QCoreApplication::arguments());
  const std::optional<UiLanguage> lang = ParseLanguageCode(parser.value(Option("lang")));
  // Has to come before the T() calls below, the usage text included, or those messages would miss
  // the chosen language.
  InstallLanguage(ChooseLanguage(lang, StoredLanguage(ProgramConfigFile()), QLocale::system()));
  parser.setApplicationDescription(T(Str::kIxExportUsage));
  if (!parsed) return Usage(Str::kIxExportUsage, parser.errorText());
  if (parser.isSet(Option("lang")) && !lang) return Usage(Str::kIxExportUsage, QStringLiteral("--lang: zh, en"));
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  const QString seqArg = parser.value(Option("export"));
  const QStringList rest = parser.positionalArguments();
  if (seqArg.isEmpty() || rest.size() != 1 || rest.first().isEmpty()) return Usage(Str::kIxExportUsage);
  const QString seqPath = QFileInfo(seqArg).absoluteFilePath();
  const QString outPath = QFileInfo(rest.first()).absoluteFilePath();

  ExportOptions o;
  const std::optional<ExportKind> kind = parser.isSet(Option("format"))
                                             ? ExportKindFromName(parser.value(Option("format")))
                                             : ExportKindFromPath(outPath);
  if (!kind) return Usage(Str::kIxExportUsage, QStringLiteral("--format"));
  o.kind = *kind;
  if (parser.isSet(Option("fps")) && !ParseNumber(parser.value(Option("fps")), 1, 1000, &o.fps))
    return Usage(Str::kIxExportUsage, QStringLiteral("--fps: 1..1000"));
  if (parser.isSet(Option("step"))) {
    const QString s = parser.value(Option("step")).trimmed();
    if (s != QLatin1String("20") && s != QLatin1String("25") && s != QLatin1String("50"))
      return Usage(Str::kIxExportUsage, QStringLiteral("--step: 20, 25, 50"));
    o.stepMs = s.toInt();
  }
  if (parser.isSet(Option("us-range")) && !ParseRange(parser.value(Option("us-range")), 0, 100000, &o.usLow, &o.usHigh))
    return Usage(Str::kIxExportUsage, QStringLiteral("--us-range: A-B"));
  o.channels = ChannelsOfConfig(ProgramConfigFile());
  // Gaps are filled with default channels here, so entry e is channel 17 + e and CentresOf gives
  // one centre for each.
  o.extraChannels = ExtraChannelConfigs(ProgramConfigFile());  // channels 17.. of the boards defined
  o.sourceName = QFileInfo(seqPath).fileName();
  Exported out;
  // Reading and converting finish before OUT is opened, so an error here leaves an existing OUT as
  // it was.
  try {
    out = ExportRows(ReadSequenceRows(seqPath, CentresOf(o.extraChannels)), o);
  } catch (const CEngineError& e) {
    Line(stderr, T(Str::kIxExportFailed).arg(seqPath, e.description));
    return 1;
  } catch (const InterchangeError& e) {
    Line(stderr, T(Str::kIxExportFailed).arg(seqPath, e.description));
    return 1;
  }
  const QString why = WriteExportFile(outPath, out.bytes);
  if (!why.isEmpty()) {
    Line(stderr, T(Str::kIxExportFailed).arg(outPath, why));
    return 1;
  }
  Line(stdout, T(Str::kIxExportDone).arg(seqPath, outPath, ExportKindName(o.kind)).arg(out.rows).arg(out.frames));
  return 0;
}
