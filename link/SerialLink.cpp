// Opening the serial component at start-up.
#include "app/PelmoraDlg.h"

#include "config/IniFile.h"
#include "link/BoardConnection.h"
#include "link/MSComm.h"
#include "link/SerialDevices.h"
#include "res/Strings.h"

#include <cstdio>

void ConfigureBoardLine(CMSComm& comm) {
  // Nothing here does anything on a closed port.
  comm.SetSettings(QStringLiteral("9600,n,8,1"));
  comm.SetRThreshold(1);
  comm.SetInputLen(0);
  comm.GetInput();
}

bool CPelmoraDlg::OpenSerialPort() {
  // Where port 1 leads: --port, else config.ini's optional "串口"/"端口" key
  // (written only by the "串口" menu), else the first serial port.
  CIniFile ini;
  ini.SetFileName(m_options.configDir + QStringLiteral("/config.ini"));
  const QString remembered =
      ini.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString());
  m_comm->SetDeviceNames(remembered, m_options.portDevice);

  if (m_comm->GetPortOpen()) m_comm->SetPortOpen(false);
  m_comm->SetCommPort(1);
  m_comm->SetPortOpen(true);
  const bool open = m_comm->GetPortOpen();
  // The operator learns on the terminal what was tried and what is there.
  if (!open)
    std::fputs(qPrintable(StartupPortHelp(m_comm->DeviceName(), m_comm->LastOpenError(), m_comm->LastOpenDenied(),
                                          ListSerialDevices())),
               stderr);
  ConfigureBoardLine(*m_comm);
  m_board->ShowState();  // the "串口" menu's caption
  // A port remembered from the "串口" menu that is not there does not end
  // the program: it starts without the board and connects when the port
  // appears. --port and the default port still end it.
  if (!open && m_options.portDevice.isEmpty() && !remembered.trimmed().isEmpty()) {
    m_board->StartWithoutRememberedPort(m_comm->LastOpenError());
    m_board->ShowState();
    return true;
  }
  return open;
}
