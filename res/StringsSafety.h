// Safe start and safe stop: the sections of config.ini that hold the home
// pose, the lead-in and the speed limits, the safety dialog, its refusals,
// the start-up message and the two commands. Same style as res/Strings.h
// (UTF-8 sources, namespace Str).
#pragma once

#include "res/Strings.h"  // PELMORA_NAME, QT_TRANSLATE_NOOP

namespace Str {
// config.ini: "[归位]" 通道k (a position), "[安全]" 缓入毫秒, "[限速]" 通道k
// (steps per second); channel keys are kChannelSection.
inline constexpr char kHomeSection[] = PELMORA_NAME("归位");
inline constexpr char kSafetySection[] = PELMORA_NAME("安全");
inline constexpr char kLeadInKey[] = PELMORA_NAME("缓入毫秒");
inline constexpr char kSpeedLimitSection[] = PELMORA_NAME("限速");

// Menu "操作".
inline constexpr char kSafetyMenu[] = QT_TRANSLATE_NOOP("Pelmora", "安全设置…");
inline constexpr char kHomeMenu[] = QT_TRANSLATE_NOOP("Pelmora", "归位");
inline constexpr char kEmergencyStopMenu[] = QT_TRANSLATE_NOOP("Pelmora", "急停");
// On the timeline's bar while the lead-in runs (%1: ms left).
inline constexpr char kLeadInRunning[] = QT_TRANSLATE_NOOP("Pelmora", "缓入中：还剩%1毫秒");
// The phone page's buttons (their captions are the menu's) and its status after 急停.
inline constexpr char kRemoteHomeTip[] = QT_TRANSLATE_NOOP("Pelmora", "停止播放，各通道慢慢移到归位姿势");
inline constexpr char kRemoteEstopTip[] = QT_TRANSLATE_NOOP("Pelmora", "立即停止，各通道停在当前位置");
inline constexpr char kRemoteEstopped[] = QT_TRANSLATE_NOOP("Pelmora", "已急停");
// After 急停: the window's notice and show mode's stderr line.
inline constexpr char kEmergencyStopped[] =
    QT_TRANSLATE_NOOP("Pelmora", "急停：已停止播放、录制和实时控制，各通道停在当前位置。");

// Start-up: values of the three sections that are ignored, one line each
// (%1: the section, %2: the key, %3: the value as written, %4 and %5: the range).
inline constexpr char kSafetyIgnored[] =
    QT_TRANSLATE_NOOP("Pelmora", "config.ini 中下列安全设置超出范围，已忽略：\n%1");
inline constexpr char kSafetyIgnoredLine[] = QT_TRANSLATE_NOOP("Pelmora", "[%1] %2=%3（应为%4到%5之间的整数）");

// The dialog.
inline constexpr char kSafetyTitle[] = QT_TRANSLATE_NOOP("Pelmora", "安全设置");
inline constexpr char kLeadInLabel[] = QT_TRANSLATE_NOOP("Pelmora", "缓入时间(毫秒):");
inline constexpr char kLeadInName[] = QT_TRANSLATE_NOOP("Pelmora", "缓入时间");
inline constexpr char kLeadInTip[] = QT_TRANSLATE_NOOP(
    "Pelmora", "每次从停止开始播放前，先用这么长的时间移到第一行的姿势（%1到%2毫秒；0或空白：不缓入）。归位也用这个时间（为0时用%3毫秒）");
inline constexpr char kChannelHeader[] = QT_TRANSLATE_NOOP("Pelmora", "通道");
inline constexpr char kHomeHeader[] = QT_TRANSLATE_NOOP("Pelmora", "归位位置");
inline constexpr char kLimitHeader[] = QT_TRANSLATE_NOOP("Pelmora", "限速(步/秒)");
// %1: the channel's number.
inline constexpr char kHomeFieldName[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1 归位位置");
inline constexpr char kLimitFieldName[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1 限速");
// %1 and %2: the range, %3: the channel's 中位 (home only).
inline constexpr char kHomeFieldTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "%1到%2；空白：用本通道的中位（%3）");
inline constexpr char kLimitFieldTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "本通道每秒最多移动的步数（%1到%2）；空白：不限速");
inline constexpr char kNoLimit[] = QT_TRANSLATE_NOOP("Pelmora", "不限");
inline constexpr char kTakePose[] = QT_TRANSLATE_NOOP("Pelmora", "取当前姿势");
inline constexpr char kTakePoseTip[] = QT_TRANSLATE_NOOP("Pelmora", "把滑竿现在的位置填作归位位置");
inline constexpr char kSafetySave[] = QT_TRANSLATE_NOOP("Pelmora", "保存");
inline constexpr char kSafetyClose[] = QT_TRANSLATE_NOOP("Pelmora", "关闭");

// Refusals: the field named, with its range (%1 and %2, or %2 and %3 after the
// channel); nothing is written.
inline constexpr char kLeadInRange[] = QT_TRANSLATE_NOOP("Pelmora", "缓入时间应为%1到%2之间的整数（毫秒）。");
inline constexpr char kHomeRange[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1的归位位置应为%2到%3之间的整数。");
inline constexpr char kLimitRange[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1的限速应为%2到%3之间的整数（步/秒）。");

// A row a speed limit makes late ("限速"): the record list's cells and
// tooltip, the timeline's blocks and the channel lanes.
inline constexpr char kCellLimited[] = QT_TRANSLATE_NOOP("Pelmora", "限速，晚到%1 ms");
inline constexpr char kLimitedHead[] = QT_TRANSLATE_NOOP("Pelmora", "第%1行受限速，舵机晚于这一步的时间到达：");
inline constexpr char kLimitedChannel[] = QT_TRANSLATE_NOOP("Pelmora", "%1：限速%2步/秒，晚到%3 ms");
inline constexpr char kBlockTipLimited[] = QT_TRANSLATE_NOOP("Pelmora", "\n限速：通道%1晚到%2 ms");
inline constexpr char kLaneTipLimited[] = QT_TRANSLATE_NOOP("Pelmora", "\n限速%1步/秒：晚到%2 ms");
inline constexpr char kLimitedShort[] = QT_TRANSLATE_NOOP("Pelmora", "限速");
inline constexpr char kBlocksLimitedName[] = QT_TRANSLATE_NOOP("Pelmora", "，限速：通道%1晚到%2 ms");
}  // namespace Str
