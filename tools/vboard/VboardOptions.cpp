/*
 * Turns the command line into a VboardOptions, and supplies the usage text and the window title.
 * One declaration of the options serves both the parser and the usage text, so what is accepted
 * and what is described stay in step. Parsing stops at the first problem and returns false with a
 * message. Fields filled before that point keep their new values, so a caller should use the
 * options only after true.
 */
#include "tools/vboard/VboardOptions.h"

#include "res/Strings.h"
#include "res/StringsBoard.h"

#include "lang/Language.h"

#include <QCommandLineParser>

namespace {
void Declare(QCommandLineParser& p) {
  p.setApplicationDescription(QStringLiteral("A virtual servo board on a pseudo-terminal."));
  p.addOption({QStringLiteral("link"), QStringLiteral("Make a symlink at <path> to the board's terminal."),
               QStringLiteral("path")});
  p.addOption({QStringLiteral("log"),
               QStringLiteral("Run without a window, logging to <file> (- for standard output)."),
               QStringLiteral("file")});
  p.addOption({QStringLiteral("play"), QStringLiteral("Play the data file <data_H.bin>."),
               QStringLiteral("data_H.bin")});
  p.addOption({QStringLiteral("once"), QStringLiteral("Play the data file once instead of looping.")});
  p.addOption({QStringLiteral("title"),
               QStringLiteral("Name the window <name> (the board it stands for, beside the others)."),
               QStringLiteral("name")});
  p.addOption({QStringLiteral("stack"),
               QStringLiteral("The <n>th (0 to 7) of several boards' windows: placed n title bars below the "
                              "first's, so that each title shows."),
               QStringLiteral("n")});
  p.addOption({QStringLiteral("line-rate"),
               QStringLiteral("Take bytes no faster than a line at <baud> carries them (10 bits a byte) and log "
                              "each message when its last byte would arrive; off takes them as they come. "
                              "Default: 9600."),
               QStringLiteral("baud|off")});
  p.addOption({QStringLiteral("lang"),
               QStringLiteral("The window's language: zh (Chinese) or en (English). Default: the one chosen in "
                              "Pelmora, else the locale's."),
               QStringLiteral("zh|en")});
  p.addHelpOption();
}
}  // namespace

bool ParseVboardOptions(const QStringList& arguments, VboardOptions& options, QString* error) {
  QCommandLineParser p;
  Declare(p);
  // parse() only reports: unlike process() it neither prints help nor exits, and main calls this
  // before any application object exists.
  if (!p.parse(arguments)) {
    if (error) *error = p.errorText();
    return false;
  }
  if (!p.positionalArguments().isEmpty()) {
    if (error) *error = QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first());
    return false;
  }
  // value() gives an empty string for an option that was not passed, and the last value for one
  // that was repeated.
  options.link = p.value(QStringLiteral("link"));
  options.log = p.value(QStringLiteral("log"));
  options.play = p.value(QStringLiteral("play"));
  options.once = p.isSet(QStringLiteral("once"));
  options.title = p.value(QStringLiteral("title")).trimmed();
  // Without --stack the field keeps its default. toInt() returns 0 on failure, so only `ok` tells
  // "abc" from a real 0.
  if (p.isSet(QStringLiteral("stack"))) {
    bool ok = false;
    const int n = p.value(QStringLiteral("stack")).trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 7) {
      if (error) *error = QStringLiteral("--stack takes 0 to 7, not \"%1\"").arg(p.value(QStringLiteral("stack")));
      return false;
    }
    options.stack = n;
  }
  options.help = p.isSet(QStringLiteral("help")) || p.isSet(QStringLiteral("help-all"));
  if (p.isSet(QStringLiteral("line-rate"))) {
    const QString rate = p.value(QStringLiteral("line-rate")).trimmed();
    bool ok = false;
    const int baud = rate.toInt(&ok);
    // "off" is tested before the number because it fails toInt(). A typed 0 is refused, although 0
    // is how "off" is stored.
    if (rate.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
      options.lineRate = 0;
    else if (ok && baud > 0)
      options.lineRate = baud;
    else {
      if (error) *error = QStringLiteral("--line-rate needs a baud rate above 0 or off, not \"%1\"").arg(rate);
      return false;
    }
  }
  if (p.isSet(QStringLiteral("lang"))) {
    // Lower-cased before the check, so "EN" is stored as "en"; the error quotes what was typed.
    options.lang = p.value(QStringLiteral("lang")).trimmed().toLower();
    if (!ParseLanguageCode(options.lang)) {
      if (error) *error = QStringLiteral("--lang takes zh or en, not \"%1\"").arg(p.value(QStringLiteral("lang")));
      return false;
    }
  }
  // isSet() tells "--link=" from no --link at all, as both leave the string empty.
  if (p.isSet(QStringLiteral("link")) && options.link.isEmpty()) {
    if (error) *error = QStringLiteral("--link needs a path");
    return false;
  }
  // Headless() tests for a non-empty log, so an empty one would open the window instead.
  if (p.isSet(QStringLiteral("log")) && options.log.isEmpty()) {
    if (error) *error = QStringLiteral("--log needs a file or -");
    return false;
  }
  return true;
}

QString VboardUsage() {
  QCommandLineParser p;
  Declare(p);
  // Qt writes this placeholder when no application object exists to give a name.
  return p.helpText().replace(QLatin1String("<executable_name>"), QLatin1String("pelmora-vboard"));
}

QString VboardWindowTitle(const QString& name) {
  // The two-argument arg() fills both places in one pass, so a name containing "%2" stays as
  // typed.
  return name.isEmpty() ? Str::T(Str::kBoardTitle) : QStringLiteral("%1 - %2").arg(name, Str::T(Str::kBoardTitle));
}
