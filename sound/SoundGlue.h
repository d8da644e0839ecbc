// The window's side of motion from the sound: its buttons in the timeline's
// bar (a child of the timeline window holds them) and the menu item.
#pragma once

class CPelmoraDlg;

void AttachSoundTools(CPelmoraDlg& dlg);  // to the timeline window just made
void OnSoundMouth(CPelmoraDlg& dlg);      // 动作播放 → 从声音生成…
