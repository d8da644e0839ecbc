// The serial component of the main window: the operations the program uses
// of a comm control, over QSerialPort. Port n is the device that
// ResolvePortDevice names; writes go out as one write per message.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

// Device for port `commPort`: `overrideDevice` when given (--port), else the
// configured name ("COMn" is /dev/ttyS(n-1), anything else a device path),
// else /dev/ttyS(commPort-1).
QString ResolvePortDevice(int commPort, const QString& configured, const QString& overrideDevice);

class CMSComm : public QObject {
  Q_OBJECT
 public:
  explicit CMSComm(QObject* parent = nullptr);
  ~CMSComm() override;

  // Where port numbers lead: the configured name and the --port override.
  void SetDeviceNames(const QString& configured, const QString& overrideDevice);
  QString DeviceName() const;

  void SetCommPort(short port);
  // "9600,n,8,1": baud, parity (n, e, o, m, s), data bits, stop bits. False when not understood.
  bool SetSettings(const QString& settings);
  qint32 BaudRate() const;  // the line's rate as set
  void SetRThreshold(short n) { m_rThreshold = n; }
  void SetInputLen(short n) { m_inputLen = n; }
  void SetPortOpen(bool open);
  bool GetPortOpen() const;
  QByteArray GetInput();                  // everything waiting (InputLen 0)
  void SetOutput(const QByteArray& bytes);  // dropped while the port is closed
  short GetCommEvent() const { return m_commEvent; }

  enum { comEvReceive = 2 };

 signals:
  void OnComm();               // a receive event (CommEvent 2)
  void PortLost(QString why);  // the device went away; the port is now closed

 private:
  void OnReadyRead();
  void OnError(int error);

  QSerialPort* m_port;
  QString m_configured, m_override;
  short m_commPort = 1;
  short m_rThreshold = 0;
  short m_inputLen = 0;
  short m_commEvent = 0;
};
