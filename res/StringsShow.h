// Texts of the player without a window (pelmora --play), on standard error.
// Sources are UTF-8; texts as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

inline constexpr char kShowStarted[] = QT_TRANSLATE_NOOP("Pelmora", "%1：%2 行，一遍 %3 秒，开始播放");
inline constexpr char kShowFinished[] = QT_TRANSLATE_NOOP("Pelmora", "%1：播放完毕");
inline constexpr char kShowStopped[] = QT_TRANSLATE_NOOP("Pelmora", "%1：已停止");
inline constexpr char kShowNoLine[] = QT_TRANSLATE_NOOP("Pelmora", "%1：没有第 %2 行（共 %3 行）。");
inline constexpr char kShowMediaFailed[] = QT_TRANSLATE_NOOP("Pelmora", "%1：不能播放音乐：%2");
inline constexpr char kShowRowSent[] = QT_TRANSLATE_NOOP("Pelmora", "第 %1 行已发送");
// After a lost board (or one absent at start), what the run waits for (%1: the device).
inline constexpr char kShowPortWaiting[] =
    QT_TRANSLATE_NOOP("Pelmora", "正在等待 %1：设备重新出现后会自动重新打开它，并重新发送每个通道。");
inline constexpr char kShowPortNotWatched[] =
    QT_TRANSLATE_NOOP("Pelmora", "%1 是伪终端，它的编号会被其他程序重新使用，所以不会被重新打开；"
    "要重新连接，请用 --port 指定舵机板的设备或链接，重新启动。");

}  // namespace Str
