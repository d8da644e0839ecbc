// Texts about config.ini that cannot be used as it stands: why a read of it
// was refused, and the one message given at start-up. Same style as
// res/Strings.h (UTF-8 sources, namespace Str).
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
// Why the store could not read the file (%1: the system's reason).
inline constexpr char kIniCannotOpen[] = QT_TRANSLATE_NOOP("Pelmora", "无法打开（%1）");
inline constexpr char kIniReadError[] = QT_TRANSLATE_NOOP("Pelmora", "读取出错（%1）");
inline constexpr char kIniNotRegular[] = QT_TRANSLATE_NOOP("Pelmora", "不是普通文件，而是%1");
inline constexpr char kIniKindDirectory[] = QT_TRANSLATE_NOOP("Pelmora", "一个文件夹");
inline constexpr char kIniKindPipe[] = QT_TRANSLATE_NOOP("Pelmora", "一个管道");
inline constexpr char kIniKindDevice[] = QT_TRANSLATE_NOOP("Pelmora", "一个设备");
inline constexpr char kIniKindSocket[] = QT_TRANSLATE_NOOP("Pelmora", "一个套接字");
inline constexpr char kIniKindOther[] = QT_TRANSLATE_NOOP("Pelmora", "一个特殊文件");
inline constexpr char kIniTooLarge[] = QT_TRANSLATE_NOOP("Pelmora", "文件太大（%1 字节，最多读取 %2 字节）");
// A write refused because the file's content could not be read first
// (%1: one of the reasons above); goes into "修改失败：…".
inline constexpr char kIniNotRead[] = QT_TRANSLATE_NOOP("Pelmora", "原有内容无法读取：%1；为免丢失，没有写入");

// Why a file that could be read holds no channel settings.
inline constexpr char kConfigEmpty[] = QT_TRANSLATE_NOOP("Pelmora", "文件是空的");
inline constexpr char kConfigUtf16[] = QT_TRANSLATE_NOOP("Pelmora", "文件是 UTF-16 编码的，程序只读 GBK 编码的文本");
inline constexpr char kConfigUtf8[] = QT_TRANSLATE_NOOP("Pelmora", "文件是 UTF-8 编码的，程序只读 GBK 编码的文本");
inline constexpr char kConfigNotText[] = QT_TRANSLATE_NOOP("Pelmora", "文件不是 GBK 编码的文本");
inline constexpr char kConfigNoChannels[] = QT_TRANSLATE_NOOP("Pelmora", "文件中没有“通道1”到“通道16”中的任何一节");

// Start-up: config.ini exists but gives none of the 16 channel sections
// (%1: its full path, %2: one of the reasons above).
inline constexpr char kConfigUnusable[] =
    QT_TRANSLATE_NOOP("Pelmora", "配置文件 %1 无法使用：%2。\n\n"
    "文件保持原样，没有改动。各通道暂时没有名称，范围为 0 到 0。\n"
    "请改正该文件；或者把它删除或改名，程序下次启动时会生成缺省的配置文件。");
}  // namespace Str
