// Texts and names of boards 2..8: config.ini's sections, the sequence file's
// tables of channels 17..128 and what is said of what they hold amiss.
// Sources are UTF-8; texts as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Names.
inline constexpr char kBoardSection[] = PELMORA_NAME("板%1");  // "板k", k 2..8
// Its keys are kSerialPortKey ("端口", as [串口] has it) and kKeyName ("名称").

// A board without a name of its own, as the selector shows it.
inline constexpr char kBoardTitle[] = QT_TRANSLATE_NOOP("Pelmora", "板 %1");

// The selector above the channel sliders.
inline constexpr char kBoardSelectorName[] = QT_TRANSLATE_NOOP("Pelmora", "舵机板");
inline constexpr char kBoardSelectorTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "滑竿、通道名称和数值显示哪一块舵机板的 16 个通道；启用滑竿时只移动这块板");

// The "串口" menu while board %1 (its title) is shown: its caption, the
// title of "其他端口…", and what the board's connection says ("%1：%2").
inline constexpr char kBoardPortMenuConnected[] = QT_TRANSLATE_NOOP("Pelmora", "串口（%1）：%2");
inline constexpr char kBoardPortMenuNotConnected[] = QT_TRANSLATE_NOOP("Pelmora", "串口（%1）：未连接");
inline constexpr char kBoardPortMenuWaiting[] = QT_TRANSLATE_NOOP("Pelmora", "串口（%1）：等待 %2");
inline constexpr char kBoardPortDialogTitle[] = QT_TRANSLATE_NOOP("Pelmora", "其他端口（%1）");
inline constexpr char kBoardSays[] = QT_TRANSLATE_NOOP("Pelmora", "%1：%2");

// What config.ini holds amiss about boards (each named once, then ignored).
inline constexpr char kBoardsProblemHead[] = QT_TRANSLATE_NOOP("Pelmora", "config.ini 中的舵机板设置有误，已忽略：");
inline constexpr char kBoardOutOfRange[] = QT_TRANSLATE_NOOP("Pelmora", "[%1]：板号只能是 2 到 8");
inline constexpr char kBoardSameDevice[] = QT_TRANSLATE_NOOP("Pelmora", "[%1]：端口 %2 已由板 %3 使用");
inline constexpr char kBoardChannelBeyond[] = QT_TRANSLATE_NOOP("Pelmora", "[%1]：没有设置这个通道所在的板 %2");

// What the sequence file's channels 17..128 hold amiss, named when it opens.
inline constexpr char kExtraHead[] = QT_TRANSLATE_NOOP("Pelmora", "序列文件中板 2 以后的通道：");
inline constexpr char kExtraChangedRows[] =
    QT_TRANSLATE_NOOP("Pelmora", "第 %1 行已被其他程序改过，这些行的板 2 以后的通道保持文件中的值。");
inline constexpr char kExtraOutsideChannels[] =
    QT_TRANSLATE_NOOP("Pelmora", "%1 项的通道不在 17 到 128 之间，已忽略。");
inline constexpr char kExtraWithoutRow[] = QT_TRANSLATE_NOOP("Pelmora", "%1 项所属的行不存在，已忽略。");

// "生成文件" done with boards 2..8: the files written, every board's.
inline constexpr char kExportBoardFiles[] = QT_TRANSLATE_NOOP("Pelmora", "已写入的文件：%1");

// A board's line in a run without a window.
inline constexpr char kBoardPortFailed[] = QT_TRANSLATE_NOOP("Pelmora", "板 %1 的串口 %2 打不开（%3），这块板不播放，其他板照常播放。");
inline constexpr char kBoardPortLost[] = QT_TRANSLATE_NOOP("Pelmora", "板 %1 的串口 %2 连接已断开，等待重新连接。");

}  // namespace Str
