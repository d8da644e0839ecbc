// The command line of pelmora-vboard.
#pragma once

#include <QString>
#include <QStringList>

struct VboardOptions {
  QString link;  // --link PATH: a symlink to the board's terminal
  QString log;   // --log FILE, "-" for standard output: no window
  QString play;  // --play FILE: a data_H.bin to play
  bool once = false;  // --once: play the file one time, not in a loop
  QString title;      // --title NAME: the window's name (which board it stands for)
  // --stack N (0..7): one of several boards' windows, placed N title bars
  // below the first's so that every title shows; each name keeps its place.
  int stack = 0;
  // --line-rate BAUD|off: the line is modelled at this rate (bytes arrive no
  // faster, a message counts when its end byte has arrived); 0 (off): bytes
  // are taken as they come.
  int lineRate = kDefaultLineRate;
  static constexpr int kDefaultLineRate = 9600;
  // --lang zh|en: the window's language; without it the program's choice
  // kept in its config.ini, else the locale (lang/Language.h).
  QString lang;
  bool help = false;
  bool Headless() const { return !log.isEmpty(); }
};

// Parses the arguments (the program name first). False with `error` set when
// they are not understood.
bool ParseVboardOptions(const QStringList& arguments, VboardOptions& options, QString* error);
QString VboardUsage();
// The window's title for --title NAME: the name, then the program's.
QString VboardWindowTitle(const QString& name);
