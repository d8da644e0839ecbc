// Texts of the editing commands: insert, copy and paste lines, move, undo and
// redo, and the marks of moves the board cannot make.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {

// Commands (menu "操作" and the record list's context menu).
inline constexpr char kEditInsert[] = QT_TRANSLATE_NOOP("Pelmora", "插入");
inline constexpr char kEditCopy[] = QT_TRANSLATE_NOOP("Pelmora", "复制行");
inline constexpr char kEditPaste[] = QT_TRANSLATE_NOOP("Pelmora", "粘贴行");
inline constexpr char kEditMoveUp[] = QT_TRANSLATE_NOOP("Pelmora", "上移");
inline constexpr char kEditMoveDown[] = QT_TRANSLATE_NOOP("Pelmora", "下移");
inline constexpr char kEditUndo[] = QT_TRANSLATE_NOOP("Pelmora", "撤销");
inline constexpr char kEditRedo[] = QT_TRANSLATE_NOOP("Pelmora", "重做");

// Pasting rows: one message, and nothing is pasted.
inline constexpr char kPasteRefused[] =
    QT_TRANSLATE_NOOP("Pelmora", "剪贴板中的内容不是动作记录，没有粘贴任何记录。\n"
    "%1\n"
    "每行应是用制表符分隔的17个整数：时间、通道1到通道16（各在-32768到32767之间）。");
inline constexpr char kPasteEmpty[] = QT_TRANSLATE_NOOP("Pelmora", "剪贴板中没有文字。");
inline constexpr char kPasteFieldCount[] = QT_TRANSLATE_NOOP("Pelmora", "第%1行有%2个数值，应为17个。");
inline constexpr char kPasteNotInteger[] = QT_TRANSLATE_NOOP("Pelmora", "第%1行的%2“%3”不是整数。");
inline constexpr char kPasteOutOfRange[] = QT_TRANSLATE_NOOP("Pelmora", "第%1行的%2为%3，不在%4到%5之间。");
inline constexpr char kPasteColumnTime[] = QT_TRANSLATE_NOOP("Pelmora", "时间");
inline constexpr char kPasteColumnChannel[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1");

// Moves the board cannot make (the record list's tooltip and description).
inline constexpr char kTooFastHead[] = QT_TRANSLATE_NOOP("Pelmora", "第%1行有舵机板做不到的动作（速率超过400，没有速率码，舵机跟不上这一步的时间）：");
inline constexpr char kTooFastChannel[] = QT_TRANSLATE_NOOP("Pelmora", "%1：从%2到%3，速率%4");
inline constexpr char kTooFastShortest[] = QT_TRANSLATE_NOOP("Pelmora", "让它们都不超过400的最短步进时间：%1 ms（现在是%2 ms）。");
inline constexpr char kChannelWithName[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1（%2）");
inline constexpr char kChannelNoName[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1");
inline constexpr char kCellChanged[] = QT_TRANSLATE_NOOP("Pelmora", "与上一行不同");
inline constexpr char kCellTooFast[] = QT_TRANSLATE_NOOP("Pelmora", "速率%1，超过400");
// Values the board does not get as they are (the same marks).
inline constexpr char kOutOfRangeHead[] = QT_TRANSLATE_NOOP("Pelmora", "第%1行有舵机板收不到的值：");
inline constexpr char kOutOfRangeChannel[] = QT_TRANSLATE_NOOP("Pelmora", "%1：位置%2不在0到250之间，舵机板收到的是%3");
inline constexpr char kCellOutOfRange[] = QT_TRANSLATE_NOOP("Pelmora", "位置%1不在0到250之间，舵机板收到的是%2");
inline constexpr char kStepOutOfRange[] = QT_TRANSLATE_NOOP("Pelmora", "时间%1 ms不在0到%2 ms之间，舵机板收到的是%3 ms");
inline constexpr char kListSeparator[] = QT_TRANSLATE_NOOP("Pelmora", "；");

}  // namespace Str
