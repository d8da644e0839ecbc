// Texts and names of the everyday editor: several lines at once, the record
// list's pointer choice, the "串口" menu's state, the windows' places, and
// the timeline's comforts. Same style as res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// config.ini, section "界面": "悬停选择=1" makes the record list's selection
// follow a pointer that rests on a line (and the wheel); otherwise only
// clicks and keys select.
inline constexpr char kTrackSelectKey[] = PELMORA_NAME("悬停选择");
// "滑竿向上增大=1": the channel sliders' up is a larger value.
inline constexpr char kSliderUpKey[] = PELMORA_NAME("滑竿向上增大");
// The value box under a channel's slider.
inline constexpr char kValueBoxMeaning[] =
    QT_TRANSLATE_NOOP("Pelmora", "输入位置，按回车或离开此框后滑竿移到该位置（限于通道的上下限）");

// config.ini: where the main window was left ("[窗口]", "左" and "上", in
// screen pixels); the timeline's place in its own section with the same keys.
inline constexpr char kWindowSection[] = PELMORA_NAME("窗口");
inline constexpr char kLeftKey[] = PELMORA_NAME("左");
inline constexpr char kTopKey[] = PELMORA_NAME("上");

// Deleting several selected lines: one question for all (%1: how many).
inline constexpr char kConfirmDeleteLines[] = QT_TRANSLATE_NOOP("Pelmora", "确定删除选中的%1行?");

// The "串口" menu's own caption tells the state (%1: the device's file name).
inline constexpr char kPortMenuConnected[] = QT_TRANSLATE_NOOP("Pelmora", "串口：%1");
inline constexpr char kPortMenuNotConnected[] = QT_TRANSLATE_NOOP("Pelmora", "串口：未连接");
inline constexpr char kPortMenuWaiting[] = QT_TRANSLATE_NOOP("Pelmora", "串口：等待 %1");
// "其他端口…": the devices used before in this run.
inline constexpr char kPortUsedLabel[] = QT_TRANSLATE_NOOP("Pelmora", "用过的端口(&U)：");
inline constexpr char kPortUsedName[] = QT_TRANSLATE_NOOP("Pelmora", "用过的端口");
inline constexpr char kPortUsedMeaning[] = QT_TRANSLATE_NOOP("Pelmora", "本次运行中连接过的设备；选中一项即填入设备路径，双击即连接。");

// The timeline: a tap of tap tempo while no music plays.
inline constexpr char kTapIgnored[] = QT_TRANSLATE_NOOP("Pelmora", "没有播放音乐，敲击被忽略：请先播放音乐，再按节拍敲击。");

}  // namespace Str
