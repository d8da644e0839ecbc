// Texts of playing in step in the window (演出 → 同步…). Sources are UTF-8;
// English in res/pelmora_en.ts.
#pragma once

#include <QtGlobal>

namespace Str {
// Last item of the show menu in MainMenuTemplate, after opening and reloading a show.
inline constexpr char kSyncMenu[] = QT_TRANSLATE_NOOP("Pelmora", "同步…");
inline constexpr char kSyncTitle[] = QT_TRANSLATE_NOOP("Pelmora", "同步");
// The captions carry a shortcut letter after &: F, P, L, O, T and Z, each used once. The matching
// texts ending in Name leave it out, as they are meant to be read aloud and not pressed.
inline constexpr char kSyncFollow[] = QT_TRANSLATE_NOOP("Pelmora", "跟随主机(&F)");
inline constexpr char kSyncFollowName[] = QT_TRANSLATE_NOOP("Pelmora", "跟随主机");
inline constexpr char kSyncFollowTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "收听 MultiSync 主机的同步包：主机开始时从它的位置播放，停止时停止");
inline constexpr char kSyncPort[] = QT_TRANSLATE_NOOP("Pelmora", "端口(&P)：");
inline constexpr char kSyncPortName[] = QT_TRANSLATE_NOOP("Pelmora", "跟随的端口");
inline constexpr char kSyncLead[] = QT_TRANSLATE_NOOP("Pelmora", "带领播放器(&L)：");
inline constexpr char kSyncLeadName[] = QT_TRANSLATE_NOOP("Pelmora", "带领的播放器地址");
// An empty field is a valid answer and means no leading. The square brackets mark the port as
// optional and are not typed.
inline constexpr char kSyncLeadTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "播放时向这些播放器发送开始、同步和停止：地址[:端口]，用逗号分隔；空：不带领");
inline constexpr char kSyncOffset[] = QT_TRANSLATE_NOOP("Pelmora", "偏移(&O)：");
inline constexpr char kSyncOffsetName[] = QT_TRANSLATE_NOOP("Pelmora", "偏移（毫秒）");
// %1 stands twice, and QString::arg fills both places at once: a limit of 500 gives "-500 到 500".
// The limit must be passed as a positive number, since the minus is in the text.
inline constexpr char kSyncOffsetTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "本播放器比主机晚这么多毫秒（负数：早），-%1 到 %1");
inline constexpr char kSyncLtc[] = QT_TRANSLATE_NOOP("Pelmora", "时间码来源(&T)：");
inline constexpr char kSyncLtcName[] = QT_TRANSLATE_NOOP("Pelmora", "时间码来源");
inline constexpr char kSyncLtcTip[] = QT_TRANSLATE_NOOP("Pelmora", "跟随线性时间码：一个 WAV 文件，或音频输入（default 或输入的名称）；空：不跟随");
inline constexpr char kSyncLtcOffset[] = QT_TRANSLATE_NOOP("Pelmora", "时间码起点(&Z)：");
inline constexpr char kSyncLtcOffsetName[] = QT_TRANSLATE_NOOP("Pelmora", "时间码起点");
// With 01:00:00:00 here, a time code of 01:00:10:00 falls 10 s into the sequence.
inline constexpr char kSyncLtcOffsetTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "序列开头的时间码，时:分:秒:帧（空：00:00:00:00）");
inline constexpr char kSyncStatusLabel[] = QT_TRANSLATE_NOOP("Pelmora", "同步状态：");
// Separates the parts of the full status line; kSyncBadgeJoin does the same for the short one,
// with a comma.
inline constexpr char kSyncStatusJoin[] = QT_TRANSLATE_NOOP("Pelmora", "；");
inline constexpr char kSyncStatusName[] = QT_TRANSLATE_NOOP("Pelmora", "同步状态");
inline constexpr char kSyncOk[] = QT_TRANSLATE_NOOP("Pelmora", "确定");
inline constexpr char kSyncCancel[] = QT_TRANSLATE_NOOP("Pelmora", "取消");
inline constexpr char kSyncBadLead[] =
    QT_TRANSLATE_NOOP("Pelmora", "带领的播放器应为 地址[:端口]，用逗号分隔，例如 10.0.0.21,10.0.0.22:32320。");
inline constexpr char kSyncBadOffset[] = QT_TRANSLATE_NOOP("Pelmora", "偏移应在 -%1 到 %1 毫秒之间。");
inline constexpr char kSyncBadLtcOffset[] = QT_TRANSLATE_NOOP("Pelmora", "时间码起点应为 时:分:秒:帧，例如 01:00:00:00。");
inline constexpr char kSyncNotStarted[] = QT_TRANSLATE_NOOP("Pelmora", "同步没有开始：%1");
inline constexpr char kSyncSaveFailed[] = QT_TRANSLATE_NOOP("Pelmora", "同步设置没有保存：%1");
// The status: following whom, the last packet's age, the offset, slewing or in step.
inline constexpr char kSyncStatusOff[] = QT_TRANSLATE_NOOP("Pelmora", "未同步");
inline constexpr char kSyncStatusWaiting[] = QT_TRANSLATE_NOOP("Pelmora", "在端口 %1 等待主机");
// %4 takes kSyncSlewing or kSyncInStep, so those two must read well at the end of this sentence.
inline constexpr char kSyncStatusFollowing[] =
    QT_TRANSLATE_NOOP("Pelmora", "跟随 %1：上一个包在 %2 毫秒前，偏差 %3 毫秒，%4");
inline constexpr char kSyncSlewing[] = QT_TRANSLATE_NOOP("Pelmora", "正在调整");
inline constexpr char kSyncInStep[] = QT_TRANSLATE_NOOP("Pelmora", "已对齐");
// Brings its own brackets, so it can follow another part of the status without a separator.
inline constexpr char kSyncStatusDropped[] = QT_TRANSLATE_NOOP("Pelmora", "（丢弃 %1 个包）");
inline constexpr char kSyncStatusLeading[] = QT_TRANSLATE_NOOP("Pelmora", "带领 %1 个播放器，已发送 %2 个包");
inline constexpr char kSyncStatusLtc[] = QT_TRANSLATE_NOOP("Pelmora", "时间码：已读 %1 帧");
// The short status in the main window's menu bar while anything of 同步 runs
// (the whole line in its tooltip): "同步：已对齐", "同步：等待主机，带领".
inline constexpr char kSyncBadge[] = QT_TRANSLATE_NOOP("Pelmora", "同步：%1");
// One of the words for %1 in kSyncBadge. This one, kSyncBadgeJoin and kSyncBadgeLeading make up
// the second example above; the first takes its word from kSyncInStep.
inline constexpr char kSyncBadgeWaiting[] = QT_TRANSLATE_NOOP("Pelmora", "等待主机");
inline constexpr char kSyncBadgeLeading[] = QT_TRANSLATE_NOOP("Pelmora", "带领");
inline constexpr char kSyncBadgeLtc[] = QT_TRANSLATE_NOOP("Pelmora", "时间码");
inline constexpr char kSyncBadgeJoin[] = QT_TRANSLATE_NOOP("Pelmora", "，");
}  // namespace Str
