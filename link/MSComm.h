// The serial component of the main window: the operations the program uses
// of a comm control, over QSerialPort. Port n is the device that
// ResolvePortDevice names; writes go out as one write per message.
//
// Writes may come from any thread (automatic playback writes from a thread of
// its own): a message is written to the port's descriptor whole, under one
// lock, which also guards the opening and closing of the port; the lock is
// never held for more than a write that does not block. What the line does not
// take at once is finished from the window's thread when the line is writable
// again.
//
// A board that stops reading does not stall the program: a message the line
// cannot take at once waits in a bounded outbox (about one second of the
// line) and drained as the line takes bytes again; what does not fit is
// dropped and reported. Only a device that is really gone (its line hung up)
// counts as lost.
#pragma once

#include "link/Outbox.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <mutex>

class QSocketNotifier;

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
  // "9600,n,8,1": baud, parity (n, e, o, m, s), data bits, stop bits. False
  // when not understood. Kept for every port opened later.
  bool SetSettings(const QString& settings);
  qint32 BaudRate() const { return m_baud; }
  void SetRThreshold(short n) { m_rThreshold = n; }
  void SetInputLen(short n) { m_inputLen = n; }
  void SetPortOpen(bool open);
  bool GetPortOpen() const;
  QByteArray GetInput();                  // everything waiting (InputLen 0)
  void SetOutput(const QByteArray& bytes);  // dropped while the port is closed; any thread
  short GetCommEvent() const { return m_commEvent; }

  // Opens the device that `name` names (as config.ini's key would name it) on
  // a port of its own, with the settings in force. On success that port
  // replaces the one in use, which is closed, and `name` becomes the
  // configured name (no override). On failure the port in use stays as it
  // was, and LastOpenError() says why.
  bool OpenDevice(const QString& name);
  // The system's reason the most recent open failed; empty after a success.
  QString LastOpenError() const { return m_openError; }
  // Whether it failed because the user may not use the device (EACCES).
  bool LastOpenDenied() const { return m_openDenied; }

  // Bytes written but not yet taken by the line: the outbox and the port's own buffer.
  qint64 WaitingBytes() const;
  const COutbox& Outbox() const { return m_outbox; }
  // Drops the messages waiting in the outbox (the emergency stop: none of
  // them may reach the board after its hold). The part of a message the line
  // has begun stays, so the board never gets half a message. Any thread;
  // takes only the line's own lock and signals nothing.
  void DiscardWaiting();

  enum { comEvReceive = 2 };

 signals:
  void OnComm();               // a receive event (CommEvent 2)
  void PortLost(QString why);  // the device went away; the port is now closed
  void Congested();            // the line stopped taking bytes (once per opening)
  void Dropped(QList<int> channels);  // positions of these channel indices were dropped

 private:
  QSerialPort* NewPort();
  void Attach();  // the descriptor of an opened m_port, under the lock
  void Detach();  // before m_port closes, under the lock
  // Writes what it can of `bytes` now; the rest waits in m_rest. False on an
  // error of the line (reported on the window's thread).
  bool WriteRaw(const QByteArray& bytes);
  void ArmWriteNotifier();
  void ApplySettings(QSerialPort* port) const;
  void NoteOpenFailure(QSerialPort* port, const QString& device);
  void Drain();
  void OnReadyRead();
  void OnError(int error);

  QSerialPort* m_port = nullptr;
  QString m_configured, m_override;
  short m_commPort = 1;
  short m_rThreshold = 0;
  short m_inputLen = 0;
  short m_commEvent = 0;

  // Line settings, QSerialPort's defaults until SetSettings.
  qint32 m_baud = 9600;
  QSerialPort::Parity m_parity = QSerialPort::NoParity;
  QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
  QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;

  QString m_openError;
  bool m_openDenied = false;
  COutbox m_outbox;
  bool m_congested = false;     // reported for this opening
  mutable std::mutex m_lineMutex;  // m_fd, m_rest, m_outbox, m_congested
  int m_fd = -1;                   // the open port's descriptor, -1 when closed
  QByteArray m_rest;               // the part of a message the line has not taken yet
  QSocketNotifier* m_writable = nullptr;
};
