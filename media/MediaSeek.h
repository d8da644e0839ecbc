// Moving the medium to a place also while it is stopped: the timeline's
// waveform and Enter in the jump field. A stopped medium that has been chosen
// is started and held paused at that place, so that "播放" goes on from
// there; a started one is moved as the jump button moves it. With no medium
// chosen it is the jump button's command. The jump button itself keeps its
// own behaviour.
#pragma once

#include <QtGlobal>

class CPelmoraDlg;

void SeekMedium(CPelmoraDlg& dlg, qint64 ms);
