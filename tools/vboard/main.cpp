// pelmora-vboard: a servo board on a pseudo-terminal, for trying the program
// and its data files without the hardware.
#include "tools/vboard/BoardApp.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  VboardOptions options;
  QString error;
  if (!ParseVboardOptions(args, options, &error)) {
    std::fprintf(stderr, "pelmora-vboard: %s\n\n%s", error.toLocal8Bit().constData(),
                 VboardUsage().toLocal8Bit().constData());
    return 2;
  }
  if (options.help) {
    std::fputs(VboardUsage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (options.Headless()) {
    QCoreApplication app(argc, argv);
    return RunHeadless(options);
  }
  QApplication app(argc, argv);
  return RunWindow(options);
}
