// Texts of the virtual board's window (pelmora-vboard). Its log lines are
// not here: they are the board's record, the same words in the window as in
// the file --log writes, in every language. Same style as res/Strings.h.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
inline constexpr char kBoardTitle[] = QT_TRANSLATE_NOOP("Pelmora", "Pelmora 虚拟舵机板");
// Above each gauge (%1: the channel's number, 1 to 16).
inline constexpr char kBoardChannel[] = QT_TRANSLATE_NOOP("Pelmora", "%1路");
inline constexpr char kBoardGaugeName[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1的位置");
inline constexpr char kBoardRateName[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1最近的速率码");
inline constexpr char kBoardRateTip[] = QT_TRANSLATE_NOOP("Pelmora", "最近的速率码");
// A move item that carried no rate code.
inline constexpr char kBoardNoRateCode[] = QT_TRANSLATE_NOOP("Pelmora", "无");

inline constexpr char kBoardOpen[] = QT_TRANSLATE_NOOP("Pelmora", "打开数据文件(&O)...");
inline constexpr char kBoardOnce[] = QT_TRANSLATE_NOOP("Pelmora", "只播放一次(&N)");
inline constexpr char kBoardStop[] = QT_TRANSLATE_NOOP("Pelmora", "停止播放(&S)");
inline constexpr char kBoardClear[] = QT_TRANSLATE_NOOP("Pelmora", "清空记录(&C)");
inline constexpr char kBoardFileMenu[] = QT_TRANSLATE_NOOP("Pelmora", "文件(&F)");
inline constexpr char kBoardQuit[] = QT_TRANSLATE_NOOP("Pelmora", "退出(&Q)");
inline constexpr char kBoardLineName[] = QT_TRANSLATE_NOOP("Pelmora", "舵机板的线路");
inline constexpr char kBoardLogName[] = QT_TRANSLATE_NOOP("Pelmora", "消息记录");
inline constexpr char kBoardFilter[] =
    QT_TRANSLATE_NOOP("Pelmora", "舵机板数据文件 (*.bin)|*.bin|所有文件 (*.*)|*.*||");

// The line, beside the buttons: where the board is and how fast its line is.
inline constexpr char kBoardBaud[] = QT_TRANSLATE_NOOP("Pelmora", "%1 波特");
inline constexpr char kBoardRateOff[] = QT_TRANSLATE_NOOP("Pelmora", "不模拟线路速率");
}  // namespace Str
