// The serial devices the system knows of (Qt SerialPort's list: adapters and
// built-in ports; pseudo-terminals never appear there), and how they are
// named to the operator in the "串口" menu and on the terminal.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>

struct SerialDevice {
  QString path;          // /dev/ttyUSB0
  QString description;   // what the system calls it, may be empty
  QString manufacturer;  // may be empty
  bool hasUsbIds = false;
  quint16 vendorId = 0, productId = 0;
};

// The devices present now, read afresh, ordered by path.
QList<SerialDevice> ListSerialDevices();

// What the system knows of a device: "USB-Serial Controller, Prolific, USB 067b:2303";
// empty when it knows nothing.
QString DescribeSerialDevice(const SerialDevice& d);

// One line per device, "/dev/ttyUSB0  USB-Serial Controller, ...", or one
// line saying that none was found.
QStringList SerialDeviceLines(const QList<SerialDevice>& devices);

// Writes SerialDeviceLines of the devices present, each ending in a line
// break; the list that `pelmora --list-ports` prints. Returns 0.
int PrintSerialDevices(FILE* out);

// The start-up help when the board's device cannot be opened: the device
// tried, the system's reason and the devices present, for standard error.
QString StartupPortHelp(const QString& device, const QString& reason, bool denied,
                        const QList<SerialDevice>& devices);
