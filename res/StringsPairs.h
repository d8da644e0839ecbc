// Mirror twins and linked channels: the sections of config.ini that hold
// them, the settings dialog's fields, the refusals and the two commands.
// Same style as res/Strings.h (UTF-8 sources, namespace Str).
#pragma once

#include "res/Strings.h"  // PELMORA_NAME, QT_TRANSLATE_NOOP

namespace Str {
// config.ini: "[镜像]" and "[联动]", keys "通道K" (kChannelSection).
inline constexpr char kMirrorSection[] = PELMORA_NAME("镜像");
inline constexpr char kLinkSection[] = PELMORA_NAME("联动");

// The settings dialog's two fields.
inline constexpr char kMirrorLabel[] = QT_TRANSLATE_NOOP("Pelmora", "镜像通道:");
inline constexpr char kLinkLabel[] = QT_TRANSLATE_NOOP("Pelmora", "联动通道:");
inline constexpr char kMirrorName[] = QT_TRANSLATE_NOOP("Pelmora", "镜像通道");
inline constexpr char kLinkName[] = QT_TRANSLATE_NOOP("Pelmora", "联动通道");
inline constexpr char kMirrorTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "与本通道左右对称的通道号（1到16）；填本通道号表示中线上的通道；空白表示没有");
inline constexpr char kLinkTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "本通道跟随的通道号（1到16）；前面加负号表示反向跟随；空白表示不联动");

// Refusals: the channel named first; config.ini is not written.
inline constexpr char kPairOutOfRange[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1的%2是%3，不是1到16之间的通道。");
// With boards beyond board 1 (%4: the channels of the boards there).
inline constexpr char kPairOutOfBoards[] =
    QT_TRANSLATE_NOOP("Pelmora", "通道%1的%2是%3，不是1到%4之间的通道（没有设置这个通道所在的板）。");
inline constexpr char kPairBeyondBoards[] =
    QT_TRANSLATE_NOOP("Pelmora", "没有设置通道%1所在的板（通道只有1到%2）。");
inline constexpr char kPairLinkedToItself[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1不能联动到它自己。");
inline constexpr char kPairLinkToLinked[] =
    QT_TRANSLATE_NOOP("Pelmora", "通道%1联动到通道%2，而通道%2本身是联动通道。");
inline constexpr char kPairTwoPairs[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1在两个镜像对中（与通道%2，与通道%3）。");
inline constexpr char kPairNotWritten[] = QT_TRANSLATE_NOOP("Pelmora", "%1\n设置没有写入。");

// Start-up: hand-written lines of config.ini that cannot be used. Each bad
// section is left out whole; its first bad line is named (%1 the section,
// %2 the key, %3 the value as written, %4 why).
inline constexpr char kPairNotANumber[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1的%2“%3”不是通道号。");
inline constexpr char kPairBadLine[] = QT_TRANSLATE_NOOP("Pelmora", "[%1] %2=%3：%4");
// %1: the file's full path, %2: one line per section left out.
inline constexpr char kPairsLeftOut[] =
    QT_TRANSLATE_NOOP("Pelmora", "配置文件 %1 中的镜像或联动设置有错：\n\n%2\n\n"
    "出错的那一节整节都没有采用（没有镜像或联动），文件保持原样，没有改动。\n"
    "请在“设置”中改正，或者改正该文件后重新启动程序。");

// Commands (menu "操作" and the record list's context menu).
inline constexpr char kMirrorPose[] = QT_TRANSLATE_NOOP("Pelmora", "镜像姿势");
inline constexpr char kMirrorRows[] = QT_TRANSLATE_NOOP("Pelmora", "镜像行");
inline constexpr char kPasteMirrored[] = QT_TRANSLATE_NOOP("Pelmora", "粘贴镜像");

// "镜像与联动表" (menu "操作"): every channel's twin and link in one table.
inline constexpr char kPairsTableMenu[] = QT_TRANSLATE_NOOP("Pelmora", "镜像与联动表...");
inline constexpr char kPairsTableTitle[] = QT_TRANSLATE_NOOP("Pelmora", "镜像与联动");
inline constexpr char kPairsTableName[] = QT_TRANSLATE_NOOP("Pelmora", "镜像与联动表");
inline constexpr char kPairsTableTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "每个通道一行：它的镜像通道（中线表示在中线上）和它跟随的通道；写入时一次保存全部");
inline constexpr char kPairsColumnChannel[] = QT_TRANSLATE_NOOP("Pelmora", "通道");
inline constexpr char kPairsNone[] = QT_TRANSLATE_NOOP("Pelmora", "无");
inline constexpr char kPairsCentreLine[] = QT_TRANSLATE_NOOP("Pelmora", "中线");
inline constexpr char kPairsOpposite[] = QT_TRANSLATE_NOOP("Pelmora", "反向 %1");
inline constexpr char kPairsMirrorOf[] = QT_TRANSLATE_NOOP("Pelmora", "%1的镜像通道");
inline constexpr char kPairsLinkOf[] = QT_TRANSLATE_NOOP("Pelmora", "%1的联动通道");
inline constexpr char kPairsWrite[] = QT_TRANSLATE_NOOP("Pelmora", "写入(&W)");
inline constexpr char kPairsClose[] = QT_TRANSLATE_NOOP("Pelmora", "关闭(&C)");
inline constexpr char kPairsConfirm[] = QT_TRANSLATE_NOOP("Pelmora", "把镜像与联动设置写入 config.ini（%1 项改动）？");
}  // namespace Str
