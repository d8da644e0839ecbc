// Opening the serial component at start-up.
#include "app/PelmoraDlg.h"

#include "config/IniFile.h"
#include "link/MSComm.h"
#include "res/Strings.h"

bool CPelmoraDlg::OpenSerialPort() {
  // Where port 1 leads: --port, else config.ini's optional "串口"/"端口" key
  // (read only, never written), else the first serial port.
  CIniFile ini;
  ini.SetFileName(m_options.configDir + QStringLiteral("/config.ini"));
  m_comm->SetDeviceNames(ini.GetString(Str::T(Str::kSerialSection), Str::T(Str::kSerialPortKey), QString()),
                         m_options.portDevice);

  if (m_comm->GetPortOpen()) m_comm->SetPortOpen(false);
  m_comm->SetCommPort(1);
  m_comm->SetPortOpen(true);
  const bool open = m_comm->GetPortOpen();
  // The steps below do nothing on a closed port.
  m_comm->SetSettings(QStringLiteral("9600,n,8,1"));
  m_comm->SetRThreshold(1);
  m_comm->SetInputLen(0);
  m_comm->GetInput();
  return open;
}
