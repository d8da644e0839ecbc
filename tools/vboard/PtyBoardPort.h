// The board's end of the serial line: the master side of a raw 9600 baud
// pseudo-terminal. The program opens the slave side (by its path or by the
// link) as it would open a serial port.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class CPtyBoardPort : public QObject {
  Q_OBJECT
 public:
  explicit CPtyBoardPort(QObject* parent = nullptr);
  ~CPtyBoardPort() override;  // closes, removing the link

  bool Open(QString* error);
  bool Link(const QString& path, QString* error);
  void Close();
  QString SlavePath() const { return m_slavePath; }
  QString LinkPath() const { return m_linkPath; }

 signals:
  void Received(const QByteArray& bytes);
  void Failed(const QString& why);

 private:
  void OnReadable();

  int m_master = -1;
  int m_slave = -1;  // held so that a program closing its side leaves the line up
  QString m_slavePath;
  QString m_linkPath;
  QSocketNotifier* m_notifier = nullptr;
};
