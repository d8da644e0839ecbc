/*
 * Turns Qt's list of serial ports into plain records and the records into text. The listing and
 * the start-up help share SerialDeviceLines, which in turn uses DescribeSerialDevice, so a device
 * reads the same in both. Only ListSerialDevices queries the system; the start-up help works on
 * the list it is handed.
 */
#include "link/SerialDevices.h"

#include "res/Strings.h"

#include <QSerialPortInfo>
#include <algorithm>

QList<SerialDevice> ListSerialDevices() {
  QList<SerialDevice> out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    SerialDevice d;
    d.path = info.systemLocation();
    d.description = info.description().trimmed();
    d.manufacturer = info.manufacturer().trimmed();
    // One id alone does not count: the pair is shown together or not at all.
    d.hasUsbIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
    d.vendorId = info.vendorIdentifier();
    d.productId = info.productIdentifier();
    out.append(d);
  }
  // Plain string order, not numeric: /dev/ttyUSB10 comes before /dev/ttyUSB2.
  std::sort(out.begin(), out.end(), [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; });
  return out;
}

QString DescribeSerialDevice(const SerialDevice& d) {
  QStringList parts;
  if (!d.description.isEmpty()) parts << d.description;
  // A manufacturer that merely repeats the description is left out.
  if (!d.manufacturer.isEmpty() && d.manufacturer != d.description) parts << d.manufacturer;
  // Each id is padded to four hex digits, so 0x67b appears as 067b.
  if (d.hasUsbIds)
    parts << QStringLiteral("USB %1:%2").arg(d.vendorId, 4, 16, QLatin1Char('0')).arg(d.productId, 4, 16, QLatin1Char('0'));
  return parts.join(QStringLiteral(", "));
}

QStringList SerialDeviceLines(const QList<SerialDevice>& devices) {
  if (devices.isEmpty()) return {QStringLiteral("No serial devices were found.")};
  QStringList lines;
  for (const SerialDevice& d : devices) {
    const QString about = DescribeSerialDevice(d);
    lines << (about.isEmpty() ? d.path : d.path + QStringLiteral("  ") + about);
  }
  return lines;
}

int PrintSerialDevices(FILE* out) {
  // At least one line is printed, since an empty device list still yields the line saying so.
  for (const QString& line : SerialDeviceLines(ListSerialDevices())) std::fprintf(out, "%s\n", qPrintable(line));
  std::fflush(out);
  return 0;
}

QString StartupPortHelp(const QString& device, const QString& reason, bool denied,
                        const QList<SerialDevice>& devices) {
  // Both values go in with a single arg call, so a %2 inside the device name is not taken for the
  // place of the reason.
  QString text = QStringLiteral("pelmora: cannot open the serial device %1: %2\n").arg(device, reason);
  if (denied)
    text += QStringLiteral("pelmora: your user may not use serial devices: add it to the dialout group "
                           "(sudo adduser $USER dialout) and log in again\n");
  text += devices.isEmpty() ? QStringLiteral("pelmora: no serial devices were found\n")
                            : QStringLiteral("pelmora: serial devices present:\n");
  // Without this test the sentence SerialDeviceLines gives for an empty list would repeat the one
  // just added.
  if (!devices.isEmpty())
    for (const QString& line : SerialDeviceLines(devices)) text += QStringLiteral("  ") + line + u'\n';
  // config.ini's names, as the file holds them, in every language.
  text += QStringLiteral("pelmora: name the board's device with --port DEVICE, or as %1= in section [%2] "
                         "of config.ini; pelmora --list-ports lists the devices\n")
              .arg(Str::Name(Str::kSerialPortKey), Str::Name(Str::kSerialSection));
  return text;
}
