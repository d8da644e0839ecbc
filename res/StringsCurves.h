// Texts of the timeline's channel lanes: one curve per channel, shaped by
// dragging, and the names they keep in config.ini. Sources are UTF-8; texts
// and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Beside the lanes.
inline constexpr char kLanesCaption[] = QT_TRANSLATE_NOOP("Pelmora", "通道(&C)");
inline constexpr char kLanesShowButton[] = QT_TRANSLATE_NOOP("Pelmora", "显示…");
inline constexpr char kLanesShowName[] = QT_TRANSLATE_NOOP("Pelmora", "显示哪些通道的曲线");
inline constexpr char kLanesInUseBox[] = QT_TRANSLATE_NOOP("Pelmora", "用到的(&U)");
inline constexpr char kLanesInUseTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "只显示在序列里有变化的通道");
inline constexpr char kLanesHeightName[] = QT_TRANSLATE_NOOP("Pelmora", "每条曲线的高度（像素）");
inline constexpr char kLanesPxSuffix[] = QT_TRANSLATE_NOOP("Pelmora", " 像素");
inline constexpr char kLanesNotSaved[] = QT_TRANSLATE_NOOP("Pelmora", "不能把通道曲线的设置保存到 config.ini：%1");

// The lanes themselves.
inline constexpr char kLanesName[] = QT_TRANSLATE_NOOP("Pelmora", "通道曲线：%1，第%2行，位置 %3");
inline constexpr char kLanesNameNoRow[] = QT_TRANSLATE_NOOP("Pelmora", "通道曲线：%1，没有选中的行");
inline constexpr char kLanesNameNone[] = QT_TRANSLATE_NOOP("Pelmora", "通道曲线：没有显示的通道");
inline constexpr char kLanesMeaning[] =
    QT_TRANSLATE_NOOP("Pelmora", "每个通道一条曲线：舵机板执行各行动作时这个通道的位置，按速率档走向目标位置后停住；"
                                 "红色的一段是舵机板做不到的动作（速率超过400）。"
                                 "上下拖动某行的点改这一行这个通道的位置（整步，按住 Shift 细调），一次拖动一步撤销。"
                                 "上下键选通道，左右键选行，Ctrl+上下键把位置加减 1（再按住 Shift 为 10）。");
inline constexpr char kLaneTip[] = QT_TRANSLATE_NOOP("Pelmora", "%1\n第%2行：位置 %3");

// config.ini: a section of its own.
inline constexpr char kLanesSection[] = PELMORA_NAME("通道曲线");
inline constexpr char kLanesChannelKey[] = PELMORA_NAME("通道%1");
inline constexpr char kLanesInUseKey[] = PELMORA_NAME("只显示用到的");
inline constexpr char kLanesHeightKey[] = PELMORA_NAME("行高");

}  // namespace Str
