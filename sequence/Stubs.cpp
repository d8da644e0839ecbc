// STUB: replaced by the sequence handlers.
#include "app/PelmoraDlg.h"
void CPelmoraDlg::CreateRecordColumns() {}
void CPelmoraDlg::FillRecordList() {}
// Accepts whatever interval stands in the window without reading it.
bool CPelmoraDlg::CheckInterval() { return true; }
void CPelmoraDlg::OnAddRecord() {}
void CPelmoraDlg::OnModifyRecord() {}
void CPelmoraDlg::OnDeleteRecord() {}
void CPelmoraDlg::OnRecordListKeyDown(int) {}
void CPelmoraDlg::OnRecordListClick() {}
// `dir` comes without a trailing slash: "/home/a" gives "/home/a/data.mdb". The path is set before
// the title call.
void CPelmoraDlg::OpenDefaultDatabase(const QString& dir) { m_strDbPath = dir + "/data.mdb"; SetTitleFromDbPath(); }
void CPelmoraDlg::OnNewDatabase() {}
void CPelmoraDlg::OnLoadDatabase() {}
void CPelmoraDlg::OnSaveDatabaseAs() {}
void CPelmoraDlg::OnGenerateFile() {}
