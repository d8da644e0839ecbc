// Texts of groups of rows on the timeline: the lane's description while
// several rows are selected, what the bar says after a move or a stretch,
// and the stretch dialog. Sources are UTF-8; texts as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

inline constexpr char kGroupMeaning[] =
    QT_TRANSLATE_NOOP("Pelmora", "选中了 %1 行（第%2行到第%3行）。Ctrl+单击加上或去掉一行，Shift+单击或 "
                                 "Shift+左右键从起点选到这一行，在空白处或未选中的块上拖动框选；"
                                 "拖动选中的块或按 Alt+左右键把这组行提前、推后（前一行的步进时间随之变化）；"
                                 "拖动这组的右边或按 Alt+Shift+左右键伸缩；Delete 删除，Ctrl+C 复制，Ctrl+V 粘贴。");
inline constexpr char kGroupMoved[] = QT_TRANSLATE_NOOP("Pelmora", "%1 行移到 %2 秒开始。");
inline constexpr char kGroupStretched[] = QT_TRANSLATE_NOOP("Pelmora", "%1 行伸缩到 %2 秒结束。");
inline constexpr char kGroupNoRowBefore[] =
    QT_TRANSLATE_NOOP("Pelmora", "第一行前面没有行，不能再提前或推后。");
inline constexpr char kGroupMoveShortest[] =
    QT_TRANSLATE_NOOP("Pelmora", "只能移到这里：前一行（第%1行）的步进时间已是最短的 120 毫秒。");
inline constexpr char kGroupMoveLongest[] =
    QT_TRANSLATE_NOOP("Pelmora", "只能移到这里：前一行（第%1行）的步进时间已是最长的 5000 毫秒。");
inline constexpr char kGroupShortest[] =
    QT_TRANSLATE_NOOP("Pelmora", "只能伸缩到这里：有的行已是最短的 120 毫秒。");
inline constexpr char kGroupLongest[] =
    QT_TRANSLATE_NOOP("Pelmora", "只能伸缩到这里：有的行已是最长的 5000 毫秒。");
inline constexpr char kGroupNoneSelected[] = QT_TRANSLATE_NOOP("Pelmora", "请先在动作道上选中一行或几行。");

// The stretch dialog and its button on the bar.
inline constexpr char kStretchButton[] = QT_TRANSLATE_NOOP("Pelmora", "伸缩(&Z)...");
inline constexpr char kStretchTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "把选中各行的步进时间按百分比放大或缩小（20 毫秒一档，120 到 5000；"
                                 "吸附时这组的结尾落在最近的节拍上）。一步撤销。");
inline constexpr char kStretchTitle[] = QT_TRANSLATE_NOOP("Pelmora", "伸缩选中的行");
inline constexpr char kStretchLabel[] = QT_TRANSLATE_NOOP("Pelmora", "步进时间的百分比(&P):");
inline constexpr char kStretchName[] = QT_TRANSLATE_NOOP("Pelmora", "伸缩的百分比");

}  // namespace Str
