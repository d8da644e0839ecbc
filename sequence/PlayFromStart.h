// 从头播放: automatic playback from line 1, whatever line is selected; a
// playback running is stopped first. Menu "动作播放" and Shift+Space.
#pragma once

class CPelmoraDlg;

void SetUpPlayFromStart(CPelmoraDlg& dlg);  // the menu item's key
void OnPlayFromStart(CPelmoraDlg& dlg);
