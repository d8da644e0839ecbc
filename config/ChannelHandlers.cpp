// STUB: replaced by the channel settings handlers.
#include "app/PelmoraDlg.h"
void CPelmoraDlg::ConfigurationStep(const QString& dir) { m_strConfigPath = dir + "/config.ini"; m_iniFile.SetFileName(m_strConfigPath); }
void CPelmoraDlg::CreateDefaultConfig() {}
void CPelmoraDlg::LoadChannelConfigs() {}
void CPelmoraDlg::OnSettings() {}
