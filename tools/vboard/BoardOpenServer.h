// The board's side of common/BoardOpenLink.h: a local socket beside the
// board's link on which the program asks it to open a data file it has
// written. Only the board's user may connect; a request that is not the path
// of an existing data file is refused and nothing is opened.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class CBoardOpenServer : public QObject {
  Q_OBJECT
 public:
  explicit CBoardOpenServer(QObject* parent = nullptr);
  ~CBoardOpenServer() override;

  // Listens on `socket`. A socket a board that ended left behind is
  // replaced; one a running board listens on, or anything that is not a
  // socket, is left alone and refused with `error`.
  bool Listen(const QString& socket, QString* error);
  QString Socket() const;

 signals:
  // A request to open `binPath`, checked; the board plays it.
  void OpenRequested(const QString& binPath);
  // A request refused, and why (for the board's log).
  void Refused(const QString& request, const QString& why);

 private:
  void Take(QLocalSocket* client);
  QLocalServer* m_server;
};
