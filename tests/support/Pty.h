// A pseudo-terminal standing in for the servo board: the program opens the
// slave by its path; the test reads (or closes) the master.
#pragma once

#include <QByteArray>
#include <QString>

class CPty {
 public:
  CPty();   // opens a raw pseudo-terminal pair
  ~CPty();
  QString SlavePath() const { return m_slavePath; }
  // Everything that arrives within `ms` of quiet after the first byte, waiting
  // up to `ms` for it (the event loop is not run: call after the program wrote).
  QByteArray Read(int ms = 200);
  // Reads until `n` bytes arrived or `ms` passed, running the Qt event loop meanwhile.
  QByteArray ReadN(int n, int ms = 2000);
  // Drops everything waiting.
  void Drain();
  void CloseMaster();  // what a pulled USB adapter looks like to the program
  void CloseSlave();   // the test's own hold on the slave side
  int MasterFd() const { return m_master; }
  int SlaveFd() const { return m_slave; }  // the test's own hold on the slave: its termios are the line's

 private:
  int m_master = -1;
  int m_slave = -1;
  QString m_slavePath;
};

// Points the symlink `link` at `target` in one step (a new link renamed over
// the old), as a board coming back behind a fixed name does.
bool PointLink(const QString& link, const QString& target);
