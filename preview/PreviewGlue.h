// The main window's side of the preview: the "预览" item of 媒体播放 (Ctrl+P)
// makes the window once (CPelmoraDlg::m_preview, a child of the window) with
// the window as its host, and tells it each timed move the playback engine
// sends and each change of the rows.
#pragma once

class CPelmoraDlg;

void SetUpPreview(CPelmoraDlg& dlg);  // the menu item's key
void OpenPreview(CPelmoraDlg& dlg);
