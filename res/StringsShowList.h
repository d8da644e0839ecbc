// Texts of a show (pelmora --show, 演出): the show file's refusals, what the
// run says on standard error and the status. Sources are UTF-8; texts as in
// res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// A show file refused: %1 the file, %2 the place in it, %3 the reason.
inline constexpr char kShowFileRefused[] = QT_TRANSLATE_NOOP("Pelmora", "%1：%2：%3");
// This and the reasons below go in as %3 of kShowFileRefused, hence no closing full stop. Fill a
// reason's own %1 before inserting it, as QString::arg replaces the lowest-numbered marker it
// finds.
inline constexpr char kShowFileUnreadable[] = QT_TRANSLATE_NOOP("Pelmora", "不能读取：%1");
inline constexpr char kShowNotJson[] = QT_TRANSLATE_NOOP("Pelmora", "不是 JSON：%1");
inline constexpr char kShowNotObject[] = QT_TRANSLATE_NOOP("Pelmora", "应为对象");
inline constexpr char kShowNotList[] = QT_TRANSLATE_NOOP("Pelmora", "应为列表");
inline constexpr char kShowNotText[] = QT_TRANSLATE_NOOP("Pelmora", "应为文字");
inline constexpr char kShowNotBool[] = QT_TRANSLATE_NOOP("Pelmora", "应为 true 或 false");
// A misspelt key is refused rather than passed over, so the mistake shows up.
inline constexpr char kShowUnknownKey[] = QT_TRANSLATE_NOOP("Pelmora", "未知的键");
inline constexpr char kShowNoName[] = QT_TRANSLATE_NOOP("Pelmora", "节目需要名称");
// Items are referred to by name, so two with the same name could not be told apart.
inline constexpr char kShowNameTaken[] = QT_TRANSLATE_NOOP("Pelmora", "名称“%1”已被使用");
inline constexpr char kShowNameReserved[] = QT_TRANSLATE_NOOP("Pelmora", "名称“%1”留作他用");
inline constexpr char kShowUnknownItem[] = QT_TRANSLATE_NOOP("Pelmora", "没有名为“%1”的节目");
inline constexpr char kShowMediaAlone[] = QT_TRANSLATE_NOOP("Pelmora", "音乐要与序列一起播放");
inline constexpr char kShowBadTime[] = QT_TRANSLATE_NOOP("Pelmora", "时间“%1”应为 HH:MM（00:00 到 23:59）");
// The words mon to sun and daily are what the file itself must contain; translations keep them as
// they are.
inline constexpr char kShowBadDays[] = QT_TRANSLATE_NOOP("Pelmora", "日期“%1”应为 mon..sun 的范围或列表，或 daily");
inline constexpr char kShowBadEvery[] = QT_TRANSLATE_NOOP("Pelmora", "间隔“%1”应为分钟（如 30m）或小时（如 1h）");
// Either at alone, or from together with every; mixing the two forms or giving neither is refused.
inline constexpr char kShowAtOrFrom[] = QT_TRANSLATE_NOOP("Pelmora", "需要 at，或者 from 和 every（不能同时给出）");
// Both are times of one day, so 22:00 to 02:00 is refused, as are equal times.
inline constexpr char kShowToBeforeFrom[] = QT_TRANSLATE_NOOP("Pelmora", "to 应晚于 from");
inline constexpr char kShowNoPlay[] = QT_TRANSLATE_NOOP("Pelmora", "需要 play：要播放的节目");
inline constexpr char kShowOneTrigger[] = QT_TRANSLATE_NOOP("Pelmora", "需要 osc、key 或 http 中的一个");
inline constexpr char kShowBadOsc[] = QT_TRANSLATE_NOOP("Pelmora", "OSC 地址“%1”应以 / 开头，且不是程序自己的地址");
inline constexpr char kShowBadKey[] = QT_TRANSLATE_NOOP("Pelmora", "按键“%1”不可用");
// If A leads to B and B back to A with no sequence in either, the show would go round without
// playing anything. A loop that holds a sequence is not meant here.
inline constexpr char kShowThenLoop[] = QT_TRANSLATE_NOOP("Pelmora", "“then”构成一个循环，其中没有要播放的序列");
// Answers a command, not a fault in the show file; %1 is what the command gave.
inline constexpr char kShowNamesPath[] = QT_TRANSLATE_NOOP("Pelmora", "命令只能指定节目名称，不能指定路径：%1");

// The run, on standard error and in the status.
inline constexpr char kShowListStarted[] = QT_TRANSLATE_NOOP("Pelmora", "%1：演出开始（%2 个节目，%3 个定时）");
// Unlike a refused file, this costs only the one item: the show goes on without it.
inline constexpr char kShowItemSkipped[] = QT_TRANSLATE_NOOP("Pelmora", "节目“%1”不能播放，已跳过：%2");
inline constexpr char kShowReloaded[] = QT_TRANSLATE_NOOP("Pelmora", "%1：已重新载入");
// %1 is the refusal. The show already running carries on with what it had loaded.
inline constexpr char kShowReloadRefused[] = QT_TRANSLATE_NOOP("Pelmora", "没有重新载入，演出照旧：%1");
inline constexpr char kShowListStopped[] = QT_TRANSLATE_NOOP("Pelmora", "演出已停止（%1）");
inline constexpr char kShowItemStarted[] = QT_TRANSLATE_NOOP("Pelmora", "开始节目“%1”（第 %2 遍）");

}  // namespace Str
