// What the remote control asks of a running show (pelmora --show), beside
// the plain target's play and stop: items started by name, the three stops,
// OSC triggers at addresses of the show's own, and the show's status. A
// target without a show answers none of it (CRemoteTarget::Show() null).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct ShowRemoteStatus {
  QString playing;  // the item playing; empty: none
  int pass = 0;
  bool restart = false;
  QString follows;
  QString stopping;
  QDateTime nextStart;  // invalid: none
  QString nextItem;
  QString problem;
};

class CShowTarget {
 public:
  enum class Result { Started, Ignored, Unknown, Refused };
  virtual ~CShowTarget() = default;
  // POST /api/show/play {"item": NAME}: only items an "http" trigger opens.
  virtual Result PlayItemByHttp(const QString& name) = 0;
  // "now", "graceful" or "afterloop"; false for anything else.
  virtual bool StopShow(const QString& how) = 0;
  // An OSC message with no arguments at an address that is not the program's own.
  virtual void OscTrigger(const QString& address) = 0;
  virtual ShowRemoteStatus ShowStatus() = 0;
};
