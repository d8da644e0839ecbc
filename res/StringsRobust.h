// Texts for bad input and faults found by trying the program: cells of a
// sequence file that are not numbers of their column, and media that cannot
// play. Same style as res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {
// A sequence file whose table holds a cell that is not an integer of its
// column's type: %1 the file, %2 the line (numbered as in the record list),
// %3 the column, %4 what the cell holds, %5 and %6 the column's bounds.
inline constexpr char kBadSequenceCell[] =
    QT_TRANSLATE_NOOP("Pelmora", "不能打开动作文件 %1：第%2行“%3”列的值是%4，不是%5到%6之间的整数。文件没有打开，当前的动作文件保持不变。");
inline constexpr char kCellText[] = QT_TRANSLATE_NOOP("Pelmora", "文字“%1”");
inline constexpr char kCellReal[] = QT_TRANSLATE_NOOP("Pelmora", "小数 %1");
inline constexpr char kCellBlob[] = QT_TRANSLATE_NOOP("Pelmora", "二进制数据（%1字节）");
inline constexpr char kCellNull[] = QT_TRANSLATE_NOOP("Pelmora", "空值");

// A medium the media service cannot play: %1 the file, %2 the reason.
inline constexpr char kMediaKeptBefore[] = QT_TRANSLATE_NOOP("Pelmora", "\n已回到原来的媒体文件 %1，停在原来的位置。");
inline constexpr char kMediaCannotPlay[] = QT_TRANSLATE_NOOP("Pelmora", "不能播放媒体文件 %1：%2\n播放器已停止，请打开另一个媒体文件。");
inline constexpr char kMediaNoFile[] = QT_TRANSLATE_NOOP("Pelmora", "文件不存在或不是普通文件");
inline constexpr char kMediaErrorCode[] = QT_TRANSLATE_NOOP("Pelmora", "媒体服务报告了错误（代码 %1）");
}  // namespace Str
