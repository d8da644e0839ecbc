// Texts of recording: the gamepad, its mapping dialog and what config.ini
// keeps of it. Sources are UTF-8; texts and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Said once when recording starts without a gamepad.
inline constexpr char kGamepadNone[] =
    QT_TRANSLATE_NOOP("Pelmora", "没有找到游戏手柄：录制时用滑竿和键盘。");
// Unlike kGamepadNone, this is for gamepad support that could not be enabled at all; %1 is the
// reason. Both name the same fallback, slider and keyboard, so recording goes on either way.
inline constexpr char kGamepadNoSdl[] =
    QT_TRANSLATE_NOOP("Pelmora", "游戏手柄无法启用（%1）：录制时用滑竿和键盘。");

// The mapping dialog.
inline constexpr char kGamepadMenu[] = QT_TRANSLATE_NOOP("Pelmora", "游戏手柄...");
inline constexpr char kGamepadTitle[] = QT_TRANSLATE_NOOP("Pelmora", "游戏手柄");
// The dead zone means different things for the two kinds of axis. With 8000, a stick between -8000
// and 8000 counts as centred, while a trigger between 0 and 8000 counts as released, which is its
// one end and not its middle.
inline constexpr char kGamepadIntro[] =
    QT_TRANSLATE_NOOP("Pelmora", "每个摇杆和扳机可以带动一个通道：它从一端到另一端时，通道从“一端”走到“另一端”；"
                                 "死区内的摇杆算在中间（扳机算在一端）。保存在 config.ini。");
inline constexpr char kGamepadAxisHeader[] = QT_TRANSLATE_NOOP("Pelmora", "摇杆/扳机");
inline constexpr char kGamepadChannelHeader[] = QT_TRANSLATE_NOOP("Pelmora", "通道");
inline constexpr char kGamepadLowHeader[] = QT_TRANSLATE_NOOP("Pelmora", "一端");
inline constexpr char kGamepadHighHeader[] = QT_TRANSLATE_NOOP("Pelmora", "另一端");
inline constexpr char kGamepadInvertHeader[] = QT_TRANSLATE_NOOP("Pelmora", "反向");
inline constexpr char kGamepadDeadZoneHeader[] = QT_TRANSLATE_NOOP("Pelmora", "死区");
// kGamepadChannelTip quotes this word, so the two texts have to change together, in the
// translation as well.
inline constexpr char kGamepadNoChannel[] = QT_TRANSLATE_NOOP("Pelmora", "无");
// "%1" is the axis, "%2" the column.
inline constexpr char kGamepadCellName[] = QT_TRANSLATE_NOOP("Pelmora", "%1：%2");
inline constexpr char kGamepadChannelTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "这个摇杆或扳机带动的通道，“无”为不用");
// Up goes with left because SDL's vertical stick axes are negative upwards. A released trigger
// reads 0, the lowest value it has.
inline constexpr char kGamepadLowTip[] = QT_TRANSLATE_NOOP("Pelmora", "摇杆在左或上（扳机松开）时通道的位置");
inline constexpr char kGamepadHighTip[] = QT_TRANSLATE_NOOP("Pelmora", "摇杆在右或下（扳机按到底）时通道的位置");
// With the ends at 100 and 900, a ticked box puts the channel at 900 when the stick is left and at
// 100 when it is right.
inline constexpr char kGamepadInvertTip[] = QT_TRANSLATE_NOOP("Pelmora", "两端对调");
// 32767 is the largest value of SDL's signed 16-bit axes, so the range reaches the full throw.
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

// The record dialog ("录制", in 动作播放).
inline constexpr char kRecordMenu[] = QT_TRANSLATE_NOOP("Pelmora", "录制");
inline constexpr char kRecordTitle[] = QT_TRANSLATE_NOOP("Pelmora", "录制");
inline constexpr char kRecordArmGroup[] = QT_TRANSLATE_NOOP("Pelmora", "录制的通道");
inline constexpr char kRecordArmTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "打勾的通道跟随滑竿、键盘或游戏手柄，送到舵机板并被录下；其余通道按已有的行播放。");
inline constexpr char kRecordChannel[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1");
// The access keys of this dialog are S, C, T, G, W and R; a new control needs another letter.
inline constexpr char kRecordStartLabel[] = QT_TRANSLATE_NOOP("Pelmora", "开始于(&S):");
inline constexpr char kRecordStartSelected[] = QT_TRANSLATE_NOOP("Pelmora", "选中行的时间");
inline constexpr char kRecordStartZero[] = QT_TRANSLATE_NOOP("Pelmora", "0 (开头)");
inline constexpr char kRecordStartTip[] = QT_TRANSLATE_NOOP("Pelmora", "录制从音乐的哪一刻开始");
inline constexpr char kRecordCountInLabel[] = QT_TRANSLATE_NOOP("Pelmora", "预备(&C):");
inline constexpr char kRecordCountInOff[] = QT_TRANSLATE_NOOP("Pelmora", "不预备");
inline constexpr char kRecordCountInBar[] = QT_TRANSLATE_NOOP("Pelmora", "1 小节");
inline constexpr char kRecordCountIn2s[] = QT_TRANSLATE_NOOP("Pelmora", "2 秒");
// A bar is always four beats here: at 120 beats a minute it lasts 2 seconds, at 60 it lasts 4.
// Without a beat there is no bar to measure, hence the fixed 2 seconds.
inline constexpr char kRecordCountInTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "开始前先放一段音乐，好踩着节拍进来；1 小节按节拍设置的 4 拍（没有节拍时 2 秒）");
inline constexpr char kRecordToleranceLabel[] = QT_TRANSLATE_NOOP("Pelmora", "误差(&T):");
// The leading space is part of the text: it keeps the unit apart from the number, as in "5 步".
inline constexpr char kRecordToleranceSuffix[] = QT_TRANSLATE_NOOP("Pelmora", " 步");
// Counted in the same position steps as the %2 of kRecordPreview, so the operator can compare the
// error reached with the one allowed.
inline constexpr char kRecordToleranceTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "写成的行与录下的动作最多相差多少位置步：越小行越多");
inline constexpr char kRecordGamepadButton[] = QT_TRANSLATE_NOOP("Pelmora", "游戏手柄(&G)...");
inline constexpr char kRecordStart[] = QT_TRANSLATE_NOOP("Pelmora", "开始录制(&R)");
// Shares the access key R with kRecordStart, which is unambiguous only while the two captions are
// not shown at the same time.
inline constexpr char kRecordStop[] = QT_TRANSLATE_NOOP("Pelmora", "停止(&R)");
inline constexpr char kRecordApply[] = QT_TRANSLATE_NOOP("Pelmora", "写入(&W)");
// Promises that one undo takes back the whole take, and kRecordWritten repeats it; the rows must
// therefore be written as a single undo step.
inline constexpr char kRecordApplyTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "把这一遍录下的动作写成行，替换它经过的行；撤销可以整遍取消");
inline constexpr char kRecordStatusName[] = QT_TRANSLATE_NOOP("Pelmora", "录制状态");
inline constexpr char kRecordNoArmed[] = QT_TRANSLATE_NOOP("Pelmora", "没有打勾的通道。");
inline constexpr char kRecordCountingIn[] = QT_TRANSLATE_NOOP("Pelmora", "预备……");
inline constexpr char kRecordRunning[] = QT_TRANSLATE_NOOP("Pelmora", "正在录制：%1 ms");
// The channels beyond four wait for a later turn: with 8 ticked, each one is updated every 40 ms
// instead of every 20.
inline constexpr char kRecordTooMany[] =
    QT_TRANSLATE_NOOP("Pelmora", "录制的通道多于 4 个：串口每 20 ms 只送得下 4 个通道，各通道轮流更新。");
inline constexpr char kRecordPreview[] = QT_TRANSLATE_NOOP("Pelmora", "%1 行，最大误差 %2 步");
inline constexpr char kRecordNothing[] = QT_TRANSLATE_NOOP("Pelmora", "没有录下动作。");
inline constexpr char kRecordWritten[] = QT_TRANSLATE_NOOP("Pelmora", "已写入 %1 行（撤销可整遍取消）。");
inline constexpr char kRecordHoldsPlayback[] =
    QT_TRANSLATE_NOOP("Pelmora", "正在录制，录制时不能自动播放。请先停止录制。");

}  // namespace Str
