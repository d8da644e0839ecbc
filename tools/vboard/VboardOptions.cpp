#include "tools/vboard/VboardOptions.h"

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
  p.addHelpOption();
}
}  // namespace

bool ParseVboardOptions(const QStringList& arguments, VboardOptions& options, QString* error) {
  QCommandLineParser p;
  Declare(p);
  if (!p.parse(arguments)) {
    if (error) *error = p.errorText();
    return false;
  }
  if (!p.positionalArguments().isEmpty()) {
    if (error) *error = QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first());
    return false;
  }
  options.link = p.value(QStringLiteral("link"));
  options.log = p.value(QStringLiteral("log"));
  options.play = p.value(QStringLiteral("play"));
  options.once = p.isSet(QStringLiteral("once"));
  options.help = p.isSet(QStringLiteral("help")) || p.isSet(QStringLiteral("help-all"));
  if (p.isSet(QStringLiteral("link")) && options.link.isEmpty()) {
    if (error) *error = QStringLiteral("--link needs a path");
    return false;
  }
  if (p.isSet(QStringLiteral("log")) && options.log.isEmpty()) {
    if (error) *error = QStringLiteral("--log needs a file or -");
    return false;
  }
  return true;
}

QString VboardUsage() {
  QCommandLineParser p;
  Declare(p);
  return p.helpText().replace(QLatin1String("<executable_name>"), QLatin1String("pelmora-vboard"));
}
