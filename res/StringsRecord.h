// Texts of recording: the gamepad, its mapping dialog and what config.ini
// keeps of it. Sources are UTF-8; texts and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Said once when recording starts without a gamepad.
inline constexpr char kGamepadNone[] =
    QT_TRANSLATE_NOOP("Pelmora", "没有找到游戏手柄：录制时用滑竿和键盘。");
inline constexpr char kGamepadNoSdl[] =
    QT_TRANSLATE_NOOP("Pelmora", "游戏手柄无法启用（%1）：录制时用滑竿和键盘。");

// The mapping dialog.
inline constexpr char kGamepadMenu[] = QT_TRANSLATE_NOOP("Pelmora", "游戏手柄...");
inline constexpr char kGamepadTitle[] = QT_TRANSLATE_NOOP("Pelmora", "游戏手柄");
inline constexpr char kGamepadIntro[] =
    QT_TRANSLATE_NOOP("Pelmora", "每个摇杆和扳机可以带动一个通道：它从一端到另一端时，通道从“一端”走到“另一端”；"
                                 "死区内的摇杆算在中间（扳机算在一端）。保存在 config.ini。");
inline constexpr char kGamepadAxisHeader[] = QT_TRANSLATE_NOOP("Pelmora", "摇杆/扳机");
inline constexpr char kGamepadChannelHeader[] = QT_TRANSLATE_NOOP("Pelmora", "通道");
inline constexpr char kGamepadLowHeader[] = QT_TRANSLATE_NOOP("Pelmora", "一端");
inline constexpr char kGamepadHighHeader[] = QT_TRANSLATE_NOOP("Pelmora", "另一端");
inline constexpr char kGamepadInvertHeader[] = QT_TRANSLATE_NOOP("Pelmora", "反向");
inline constexpr char kGamepadDeadZoneHeader[] = QT_TRANSLATE_NOOP("Pelmora", "死区");
inline constexpr char kGamepadNoChannel[] = QT_TRANSLATE_NOOP("Pelmora", "无");
// "%1" is the axis, "%2" the column.
inline constexpr char kGamepadCellName[] = QT_TRANSLATE_NOOP("Pelmora", "%1：%2");
inline constexpr char kGamepadChannelTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "这个摇杆或扳机带动的通道，“无”为不用");
inline constexpr char kGamepadLowTip[] = QT_TRANSLATE_NOOP("Pelmora", "摇杆在左或上（扳机松开）时通道的位置");
inline constexpr char kGamepadHighTip[] = QT_TRANSLATE_NOOP("Pelmora", "摇杆在右或下（扳机按到底）时通道的位置");
inline constexpr char kGamepadInvertTip[] = QT_TRANSLATE_NOOP("Pelmora", "两端对调");
inline constexpr char kGamepadDeadZoneTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "离中间（扳机离松开）多远以内不算动，0 到 32767");
inline constexpr char kGamepadSaveFailed[] = QT_TRANSLATE_NOOP("Pelmora", "不能保存到 config.ini：%1");

// The axes, in the game controller's order.
inline constexpr char kAxisLeftX[] = QT_TRANSLATE_NOOP("Pelmora", "左摇杆 左右");
inline constexpr char kAxisLeftY[] = QT_TRANSLATE_NOOP("Pelmora", "左摇杆 上下");
inline constexpr char kAxisRightX[] = QT_TRANSLATE_NOOP("Pelmora", "右摇杆 左右");
inline constexpr char kAxisRightY[] = QT_TRANSLATE_NOOP("Pelmora", "右摇杆 上下");
inline constexpr char kAxisLeftTrigger[] = QT_TRANSLATE_NOOP("Pelmora", "左扳机");
inline constexpr char kAxisRightTrigger[] = QT_TRANSLATE_NOOP("Pelmora", "右扳机");

// config.ini: [手柄], one key per axis.
inline constexpr char kGamepadSection[] = PELMORA_NAME("手柄");

}  // namespace Str
