// The main window's side of recording: the "录制" item of 动作播放 opens the
// record dialog, one per window (a child of it, found again by type, so that
// the window holds no state for it), with the window as its host.
#pragma once

class CPelmoraDlg;

void OpenRecording(CPelmoraDlg& dlg);
