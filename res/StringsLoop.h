// Texts of the loop range on the timeline's ruler. Sources are UTF-8; texts
// as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// The bar above the lanes.
inline constexpr char kLoopButton[] = QT_TRANSLATE_NOOP("Pelmora", "循环区间");
inline constexpr char kLoopButtonTip[] = QT_TRANSLATE_NOOP(
    "Pelmora",
    "打开时在时间尺上拖动选一个循环区间（不打开时按住 Shift 拖动）；按 L 把选中的行设为循环区间。"
    "有循环区间时，自动播放只播放区间里的行，一遍又一遍，音乐跟着回到区间的开头，直到停止。按 Esc 清除。");
inline constexpr char kLoopClear[] = QT_TRANSLATE_NOOP("Pelmora", "清除循环");
inline constexpr char kLoopClearTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "清除循环区间，播放照常从选中的行播到最后一行（按键：Esc）");

// The band on the ruler.
inline constexpr char kLoopBandName[] = QT_TRANSLATE_NOOP("Pelmora", "循环区间");
inline constexpr char kLoopBandText[] = QT_TRANSLATE_NOOP(
    "Pelmora",
    "循环区间 %1 到 %2 秒：播放第%3行到第%4行。\n从区间开头处或之后开始的第一行播起，"
    "在最后一个在区间内结束的行的终点（%5 秒）\n和音乐一起回到第%3行（%6 秒）。");
inline constexpr char kLoopBandEmpty[] = QT_TRANSLATE_NOOP(
    "Pelmora", "循环区间 %1 到 %2 秒里没有一整行：播放照常，不循环。");

}  // namespace Str
