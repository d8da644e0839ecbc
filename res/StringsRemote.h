// Texts of the remote control's page (GET /), in the language of the run.
// Sources are UTF-8; texts and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

inline constexpr char kRemoteTitle[] = QT_TRANSLATE_NOOP("Pelmora", "Pelmora 遥控");
inline constexpr char kRemotePlay[] = QT_TRANSLATE_NOOP("Pelmora", "播放");
inline constexpr char kRemotePlayTip[] = QT_TRANSLATE_NOOP("Pelmora", "从选中的行开始播放动作，未选中时从第 1 行开始");
inline constexpr char kRemoteStop[] = QT_TRANSLATE_NOOP("Pelmora", "停止");
inline constexpr char kRemoteStopTip[] = QT_TRANSLATE_NOOP("Pelmora", "停止播放动作");
inline constexpr char kRemoteStatus[] = QT_TRANSLATE_NOOP("Pelmora", "状态");
inline constexpr char kRemotePlaying[] = QT_TRANSLATE_NOOP("Pelmora", "正在播放");
inline constexpr char kRemoteStopped[] = QT_TRANSLATE_NOOP("Pelmora", "已停止");
inline constexpr char kRemoteLine[] = QT_TRANSLATE_NOOP("Pelmora", "第 %1 行，共 %2 行");
inline constexpr char kRemoteMedia[] = QT_TRANSLATE_NOOP("Pelmora", "音乐 %1 秒");
inline constexpr char kRemoteFile[] = QT_TRANSLATE_NOOP("Pelmora", "文件：%1");
inline constexpr char kRemoteAskToken[] = QT_TRANSLATE_NOOP("Pelmora", "请输入启动程序时 --token 给出的口令：");
inline constexpr char kRemoteUnreachable[] = QT_TRANSLATE_NOOP("Pelmora", "连接不到程序");
inline constexpr char kRemoteRefused[] = QT_TRANSLATE_NOOP("Pelmora", "程序拒绝了这个命令");

}  // namespace Str
