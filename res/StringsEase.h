// Texts of easing per row: the five eases, what a block says of its ease,
// and what the data file export says when eased rows were cut into sub-moves.
// Sources are UTF-8; texts as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// The eases, in the order of Ease (sequence/EasedRows.h).
inline constexpr const char* kEaseNames[] = {
    QT_TRANSLATE_NOOP("Pelmora", "线性（舵机板自己的匀速）"),
    QT_TRANSLATE_NOOP("Pelmora", "缓入（先慢后快）"),
    QT_TRANSLATE_NOOP("Pelmora", "缓出（先快后慢）"),
    QT_TRANSLATE_NOOP("Pelmora", "缓入缓出（两头慢）"),
    QT_TRANSLATE_NOOP("Pelmora", "保持后跳变"),
};
inline constexpr char kEaseKeyMeaning[] =
    QT_TRANSLATE_NOOP("Pelmora", "E 键或右键单击块打开缓动菜单，给选中的行选缓动方式。");
inline constexpr char kEaseMenuTitle[] = QT_TRANSLATE_NOOP("Pelmora", "缓动");
inline constexpr char kEaseMenuName[] = QT_TRANSLATE_NOOP("Pelmora", "选中行的缓动方式（E）");
// A block's tooltip and its words for a reader of the screen.
inline constexpr char kEaseTip[] = QT_TRANSLATE_NOOP("Pelmora", "\n缓动：%1");
inline constexpr char kEaseCoarseTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "\n串口带宽不够，缓动较粗糙：最大误差 %1 步");
inline constexpr char kEaseInfo[] = QT_TRANSLATE_NOOP("Pelmora", "，缓动：%1");
inline constexpr char kEaseCoarseInfo[] = QT_TRANSLATE_NOOP("Pelmora", "（较粗糙，最大误差 %1 步）");
// "生成文件" done, for a sequence with eased rows.
inline constexpr char kExportDoneRecords[] =
    QT_TRANSLATE_NOOP("Pelmora", "数据文件已生成：%1 条记录（%2 行，其中缓动行分成了多段动作）");

}  // namespace Str
