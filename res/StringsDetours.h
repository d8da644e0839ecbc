// Texts of the shorter ways: playing from the first line, the folder a data
// file went to, the folders the file dialogs remember. Same style as res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Menu "动作播放": automatic playback from line 1 (Shift+Space).
inline constexpr char kPlayFromStart[] = QT_TRANSLATE_NOOP("Pelmora", "从头播放");
inline constexpr char kNoRowsToPlay[] = QT_TRANSLATE_NOOP("Pelmora", "序列中还没有行，无法播放。");
// The phone page's button.
inline constexpr char kRemoteFromStartTip[] = QT_TRANSLATE_NOOP("Pelmora", "停止后从第 1 行开始播放");

}  // namespace Str
