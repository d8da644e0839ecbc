// Texts of the timeline: its window, lanes and messages, and the names it
// keeps in config.ini. Sources are UTF-8; texts and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Menu "媒体播放" and the window.
inline constexpr char kTimelineMenu[] = QT_TRANSLATE_NOOP("Pelmora", "时间线...");
inline constexpr char kTimelineTitle[] = QT_TRANSLATE_NOOP("Pelmora", "时间线");

// The bar above the lanes.
inline constexpr char kTimelineZoomOut[] = QT_TRANSLATE_NOOP("Pelmora", "缩小");
inline constexpr char kTimelineZoomIn[] = QT_TRANSLATE_NOOP("Pelmora", "放大");
inline constexpr char kTimelineZoomAll[] = QT_TRANSLATE_NOOP("Pelmora", "全部");
inline constexpr char kTimelineZoomTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "也可以按住 Ctrl 转动滚轮，或在时间线上按 + 和 -");
inline constexpr char kAddAtPlayhead[] = QT_TRANSLATE_NOOP("Pelmora", "在播放头添加");
// The pieces are joined into one literal, so the tip is one source text with one translation, not
// two.
inline constexpr char kAddAtPlayheadTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "把滑块的姿态加为一行，动作在播放头处到位（吸附时在下一个节拍上）；"
                                 "播放头所在的行从这里分成两段，后面的行不动。一步撤销。按键：A");
inline constexpr char kAddNoPlayhead[] =
    QT_TRANSLATE_NOOP("Pelmora", "没有播放头：请先播放音乐，或在波形上单击选一个位置。");
inline constexpr char kAddBeforeStart[] = QT_TRANSLATE_NOOP("Pelmora", "播放头在开头，放不下新的一行。");
// %1 is in seconds, the limit in ms. A row that starts at 4 s and is split at 4.1 s would leave a
// first part of 100 ms, below the 120 ms a row must last.
inline constexpr char kAddTooShort[] =
    QT_TRANSLATE_NOOP("Pelmora", "不能在 %1 秒添加：分开后有一段短于 120 毫秒。");
// The upper end of the same range: a motion that would need 5200 ms to arrive at the playhead
// cannot be one row.
inline constexpr char kAddTooLong[] =
    QT_TRANSLATE_NOOP("Pelmora", "不能在 %1 秒添加：新的一行会长于 5000 毫秒。");
inline constexpr char kAddDone[] = QT_TRANSLATE_NOOP("Pelmora", "已添加第%1行，在 %2 秒到位。");
inline constexpr char kBpmLabel[] = QT_TRANSLATE_NOOP("Pelmora", "节拍(&B):");
inline constexpr char kBpmName[] = QT_TRANSLATE_NOOP("Pelmora", "每分钟拍数");
inline constexpr char kBpmNone[] = QT_TRANSLATE_NOOP("Pelmora", "无");
inline constexpr char kBpmSuffix[] = QT_TRANSLATE_NOOP("Pelmora", " 拍/分");
inline constexpr char kFirstBeatLabel[] = QT_TRANSLATE_NOOP("Pelmora", "首拍(&F):");
inline constexpr char kFirstBeatName[] = QT_TRANSLATE_NOOP("Pelmora", "首拍时间 (ms)");
// Same text and context as kMouthMsSuffix, so the two share one translation entry. The blank at
// the front parts the unit from the number.
inline constexpr char kMsSuffix[] = QT_TRANSLATE_NOOP("Pelmora", " ms");
inline constexpr char kTapButton[] = QT_TRANSLATE_NOOP("Pelmora", "敲击(&T)");
// Taps 500 ms apart make 60000 / 500 = 120 beats a minute. The first beat is a place in the music,
// so taps can give it only while the music plays.
inline constexpr char kTapTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "随着音乐的节拍连续敲击（按钮或时间线上的 T 键），由最近几次敲击得出节拍；"
                                 "音乐播放时也得出首拍的位置。");
inline constexpr char kTapCount[] = QT_TRANSLATE_NOOP("Pelmora", "已敲击 %1 次");
inline constexpr char kClearGrid[] = QT_TRANSLATE_NOOP("Pelmora", "清除节拍");
inline constexpr char kSnapBox[] = QT_TRANSLATE_NOOP("Pelmora", "吸附到节拍(&S)");
inline constexpr char kSnapTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "拖动动作块的右边时吸附到最近的节拍；拖动时按住 Shift 暂不吸附。");
inline constexpr char kLatencyLabel[] = QT_TRANSLATE_NOOP("Pelmora", "音乐延迟(&L):");
inline constexpr char kLatencyName[] = QT_TRANSLATE_NOOP("Pelmora", "音乐延迟 (ms)");
// A value of 80 starts the music 80 ms after the board's first motion, -80 starts it 80 ms before.
// The range is spelled out in the text, so it has to change together with the limits.
inline constexpr char kLatencyTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "自动播放带动音乐时，音乐比舵机板的第一个动作晚开始的毫秒数（负数为提前），"
                                 "用来抵消舵机和串口的延迟。范围 -500 到 500，保存在 config.ini。");

// The lanes.
inline constexpr char kRulerCaption[] = QT_TRANSLATE_NOOP("Pelmora", "时间(秒)");
inline constexpr char kWaveCaption[] = QT_TRANSLATE_NOOP("Pelmora", "波形(&W)");
inline constexpr char kBlocksCaption[] = QT_TRANSLATE_NOOP("Pelmora", "动作(&A)");
inline constexpr char kRulerName[] = QT_TRANSLATE_NOOP("Pelmora", "时间轴（秒）");
inline constexpr char kWaveName[] = QT_TRANSLATE_NOOP("Pelmora", "波形：%1");
inline constexpr char kWaveNoFile[] = QT_TRANSLATE_NOOP("Pelmora", "没有打开媒体文件");
inline constexpr char kWaveMeaning[] =
    QT_TRANSLATE_NOOP("Pelmora", "音乐的波形。单击把媒体跳到该处；左右键前后跳一秒（按住 Shift 为 0.1 秒），"
                                 "Home 键跳到开头。");
inline constexpr char kBlocksName[] =
    QT_TRANSLATE_NOOP("Pelmora", "动作块：第%1行，开始 %2 秒，步进时间 %3 毫秒");
inline constexpr char kBlocksNoneSelected[] = QT_TRANSLATE_NOOP("Pelmora", "动作块：没有选中的行");
// Steps of 20 from 120 to 5000 allow 245 step times; from 500, one press of ] gives 520. A block's
// length shows the time the row takes in playing, which kBlockTip lists apart from the step time.
inline constexpr char kBlocksMeaning[] =
    QT_TRANSLATE_NOOP("Pelmora", "每行动作是一个块，长度为播放时这一行占用的时间。单击选中一行；"
                                 "拖动块的右边改步进时间（20 毫秒一档，120 到 5000）；"
                                 "左右键选上一行、下一行，Home、End 选第一行、最后一行；"
                                 "[ 和 ] 把步进时间减少、增加 20 毫秒；+ 和 - 放大、缩小。"
                                 "小三角是添加这一行时的媒体时间（总时间）。");

// Notes beside the waveform.
inline constexpr char kWaveNoteNoFile[] =
    QT_TRANSLATE_NOOP("Pelmora", "没有打开媒体文件：用“媒体播放”菜单的“打开...”选择音乐。");
// The second % is a plain percent sign: arg() replaces %1 alone, so 40 gives "40%".
// kWaveNoteReadingUnknown has no number, for when the share read is not known.
inline constexpr char kWaveNoteReading[] = QT_TRANSLATE_NOOP("Pelmora", "正在读取波形… %1%");
inline constexpr char kWaveNoteReadingUnknown[] = QT_TRANSLATE_NOOP("Pelmora", "正在读取波形…");
inline constexpr char kWaveNoteNoAudio[] = QT_TRANSLATE_NOOP("Pelmora", "这个媒体文件没有声音。");
inline constexpr char kWaveNoteFailed[] = QT_TRANSLATE_NOOP("Pelmora", "不能读取波形：%1");
inline constexpr char kWaveFileUnreadable[] = QT_TRANSLATE_NOOP("Pelmora", "文件不存在或不能读取");
inline constexpr char kWaveNoSound[] = QT_TRANSLATE_NOOP("Pelmora", "文件中没有能读出的声音");
inline constexpr char kWaveNotMedia[] = QT_TRANSLATE_NOOP("Pelmora", "不是能识别的媒体文件");
// Sets a detail in brackets behind a reason, so that the two together can still be used as one
// reason.
inline constexpr char kWaveWhyDetail[] = QT_TRANSLATE_NOOP("Pelmora", "%1（%2）");

// A block's tooltip and the selected block's line under the lanes.
inline constexpr char kBlockTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "第%1行\n开始：%2 秒\n步进时间：%3 ms（播放时占 %4 ms）\n总时间：%5 ms");
// Starts with a line break because it goes on the end of kBlockTip and needs a line of its own.
inline constexpr char kBlockTipTooFast[] = QT_TRANSLATE_NOOP("Pelmora", "\n有舵机板做不到的动作（速率超过400）");
inline constexpr char kSelectedInfo[] =
    QT_TRANSLATE_NOOP("Pelmora", "第%1行：开始 %2 秒，步进时间 %3 ms，总时间 %4 ms");
// Starts with a semicolon so that it can run on from kSelectedInfo.
inline constexpr char kSendingInfo[] = QT_TRANSLATE_NOOP("Pelmora", "；正在发送第%1行");

// Messages.
inline constexpr char kGridNotSaved[] = QT_TRANSLATE_NOOP("Pelmora", "不能把节拍保存到序列文件：%1");
// The new latency holds for this run although the file does not have it; the text says so, because
// the next start will read the file again.
inline constexpr char kLatencyNotSaved[] =
    QT_TRANSLATE_NOOP("Pelmora", "不能把音乐延迟保存到 config.ini：%1\n本次运行仍按新的延迟播放。");

// config.ini: sections of their own.
inline constexpr char kTimelineSection[] = PELMORA_NAME("时间线");
// Sections and keys in the file are found by these exact characters: after a rename, a value
// stored under the old name is no longer found.
inline constexpr char kTimelineWidthKey[] = PELMORA_NAME("宽度");
inline constexpr char kTimelineHeightKey[] = PELMORA_NAME("高度");
inline constexpr char kLatencySection[] = PELMORA_NAME("音乐延迟");
inline constexpr char kLatencyKey[] = PELMORA_NAME("毫秒");

}  // namespace Str
