// Texts of motion from the sound: the mouth from a voice or from lip-sync
// files, and the beats of the music; and the names they keep in config.ini.
// Sources are UTF-8; texts and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Decoding a sound.
inline constexpr char kSoundUnreadable[] = QT_TRANSLATE_NOOP("Pelmora", "不能读取声音文件：%1");
inline constexpr char kSoundNotDecoded[] = QT_TRANSLATE_NOOP("Pelmora", "不能解码声音文件 %1：%2");
inline constexpr char kSoundSilentFile[] = QT_TRANSLATE_NOOP("Pelmora", "文件中没有声音：%1");

// Lip-sync files: what is wrong with a line.
inline constexpr char kCueLine[] = QT_TRANSLATE_NOOP("Pelmora", "口型文件第 %1 行有误：%2");
inline constexpr char kCueNotTwoFields[] = QT_TRANSLATE_NOOP("Pelmora", "每行应是时间和口型两项");
inline constexpr char kCueBadTime[] = QT_TRANSLATE_NOOP("Pelmora", "时间“%1”不是有效的秒数");
inline constexpr char kCueBadFrame[] = QT_TRANSLATE_NOOP("Pelmora", "帧号“%1”不是正整数");
inline constexpr char kCueBadShape[] = QT_TRANSLATE_NOOP("Pelmora", "不认识的口型“%1”");
inline constexpr char kCueBackwards[] = QT_TRANSLATE_NOOP("Pelmora", "时间早于上一行");
inline constexpr char kCueNone[] = QT_TRANSLATE_NOOP("Pelmora", "文件中没有口型");
inline constexpr char kCueNoEnd[] = QT_TRANSLATE_NOOP("Pelmora", "文件不完整：最后一行应是闭口 X");
inline constexpr char kCueBadJson[] = QT_TRANSLATE_NOOP("Pelmora", "不是有效的 JSON：%1");
inline constexpr char kCueNoList[] = QT_TRANSLATE_NOOP("Pelmora", "没有 mouthCues 列表");
inline constexpr char kCueNoMoho[] = QT_TRANSLATE_NOOP("Pelmora", "第一行应是 MohoSwitch1");
inline constexpr char kCueBadRate[] = QT_TRANSLATE_NOOP("Pelmora", "帧率应在 1 到 240 之间");

// Beats.
inline constexpr char kBeatsSilent[] = QT_TRANSLATE_NOOP("Pelmora", "媒体中没有声音，找不到节拍。");
inline constexpr char kBeatsTooFew[] =
    QT_TRANSLATE_NOOP("Pelmora", "媒体中没有稳定的节拍（只找到 %1 拍）。");
inline constexpr char kBeatsUnsteady[] =
    QT_TRANSLATE_NOOP("Pelmora", "媒体中没有稳定的节拍（只有 %1% 的拍间隔彼此一致）。");

// Names in config.ini: the mouth table, one key per shape.
inline constexpr char kMouthSection[] = PELMORA_NAME("口型");

}  // namespace Str
