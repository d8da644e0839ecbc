// Texts of the window's 演出 (a show run in the window). Sources are UTF-8;
// texts as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Heads the show menu in MainMenuTemplate. The Chinese text is itself the key by which Qt finds a
// translation, within the context "Pelmora", so a changed character here needs the same change in
// the .ts file.
inline constexpr char kShowMenu[] = QT_TRANSLATE_NOOP("Pelmora", "演出");
inline constexpr char kShowOpenMenu[] = QT_TRANSLATE_NOOP("Pelmora", "打开演出…");
inline constexpr char kShowReloadMenu[] = QT_TRANSLATE_NOOP("Pelmora", "重新载入");
// Pairs of shown name and pattern, split by | and closed by ||, not Qt's own ;; form. A
// translation may change the names but must keep the patterns and the bars.
inline constexpr char kShowFileFilter[] = QT_TRANSLATE_NOOP("Pelmora", "演出文件 (*.json)|*.json|所有文件 (*.*)|*.*||");
inline constexpr char kShowWindowTitle[] = QT_TRANSLATE_NOOP("Pelmora", "演出：%1");
inline constexpr char kShowItemsBox[] = QT_TRANSLATE_NOOP("Pelmora", "节目");
inline constexpr char kShowPlayItem[] = QT_TRANSLATE_NOOP("Pelmora", "播放");
// The play button's accessible name: %1 the item.
inline constexpr char kShowPlayItemName[] = QT_TRANSLATE_NOOP("Pelmora", "播放“%1”");
inline constexpr char kShowItemKey[] = QT_TRANSLATE_NOOP("Pelmora", "按键 %1");
// A key trigger refused: %1 the key, %2 what uses it.
inline constexpr char kShowKeyTaken[] = QT_TRANSLATE_NOOP("Pelmora", "按键 %1 已用于“%2”，不作触发");
inline constexpr char kShowKeyUnknown[] = QT_TRANSLATE_NOOP("Pelmora", "按键 %1 无法识别，不作触发");
inline constexpr char kShowStopNow[] = QT_TRANSLATE_NOOP("Pelmora", "立即停止");
inline constexpr char kShowStopGraceful[] = QT_TRANSLATE_NOOP("Pelmora", "平稳停止");
inline constexpr char kShowStopAfterLoop[] = QT_TRANSLATE_NOOP("Pelmora", "本遍结束后停止");
inline constexpr char kShowStopNowTip[] = QT_TRANSLATE_NOOP("Pelmora", "急停：每个通道停在原处");
inline constexpr char kShowStopGracefulTip[] = QT_TRANSLATE_NOOP("Pelmora", "停止后归位");
inline constexpr char kShowStopAfterLoopTip[] = QT_TRANSLATE_NOOP("Pelmora", "正在播放的这一遍结束后停止");
// %1 the item, %2 its pass.
inline constexpr char kShowNowPlaying[] = QT_TRANSLATE_NOOP("Pelmora", "正在播放：%1（第 %2 遍）");
inline constexpr char kShowNothingPlays[] = QT_TRANSLATE_NOOP("Pelmora", "正在播放：无");
// What comes next is said by one of three whole sentences, so a translator need not fit a word for
// "stop" or "none" into %1.
inline constexpr char kShowFollows[] = QT_TRANSLATE_NOOP("Pelmora", "接下来：%1");
inline constexpr char kShowFollowsStop[] = QT_TRANSLATE_NOOP("Pelmora", "接下来：停止");
inline constexpr char kShowFollowsNone[] = QT_TRANSLATE_NOOP("Pelmora", "接下来：无");
// %1 the time, %2 the item.
inline constexpr char kShowNextStart[] = QT_TRANSLATE_NOOP("Pelmora", "下一次定时：%1 播放 %2");
// Takes the place of kShowNextStart when there is no timed start. It has no %1, so it is shown as
// it stands, without arg().
inline constexpr char kShowNoNextStart[] = QT_TRANSLATE_NOOP("Pelmora", "下一次定时：无");
inline constexpr char kShowStopping[] = QT_TRANSLATE_NOOP("Pelmora", "正在停止：%1");
inline constexpr char kShowSaid[] = QT_TRANSLATE_NOOP("Pelmora", "消息");

}  // namespace Str
