// Texts of the conversion of legacy Access (Jet) sequence files: the window's
// messages and the lines of "pelmora --import". UTF-8, as res/Strings.h.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
// What a conversion did: the file, its rows and where the original is now.
inline constexpr char kJetConverted[] =
    QT_TRANSLATE_NOOP("Pelmora", "“%1”是旧版 Access 动作文件，已转换为新格式并打开，共 %2 条记录。原文件保留为“%3”。");

// While the helper reads: the progress dialog's title, its text (%1 the
// file), its cancel button and what it is for a screen reader.
inline constexpr char kJetReadingTitle[] = QT_TRANSLATE_NOOP("Pelmora", "转换旧版文件");
inline constexpr char kJetReading[] = QT_TRANSLATE_NOOP("Pelmora", "正在读取旧版 Access 文件“%1”……");
inline constexpr char kJetReadingCancel[] = QT_TRANSLATE_NOOP("Pelmora", "取消");
inline constexpr char kJetReadingMeaning[] =
    QT_TRANSLATE_NOOP("Pelmora", "读取旧版文件的进度；按“取消”停止转换，文件不会改动");

// After a conversion, rows a damaged file may have changed: %1 their lines
// (numbered as in the record list). Jet files have no checksums.
inline constexpr char kJetRowsOutside[] = QT_TRANSLATE_NOOP(
    "Pelmora",
    "第 %1 行的值超出通道的极限、舵机板的 0 到 250 或 120 到 5000 毫秒的步进时间，文件可能已损坏，播放前请检查这些行。");
// The first lines of many, %1 those lines and %2 how many there are in all.
inline constexpr char kJetRowsOutsideMore[] = QT_TRANSLATE_NOOP("Pelmora", "%1 等共 %2 行");

// Why a file was not converted; nothing was changed.
inline constexpr char kJetNotConverted[] = QT_TRANSLATE_NOOP("Pelmora", "无法转换“%1”：%2文件没有改动。");
inline constexpr char kJetNotJet[] = QT_TRANSLATE_NOOP("Pelmora", "这不是旧版 Access 文件。");
inline constexpr char kJetUnknownVersion[] = QT_TRANSLATE_NOOP("Pelmora", "这是本程序不认识的 Access 文件版本（%1）。");
inline constexpr char kJetEncrypted[] = QT_TRANSLATE_NOOP("Pelmora", "这是加密的 Access 文件。");
inline constexpr char kJetDamaged[] = QT_TRANSLATE_NOOP("Pelmora", "文件已损坏（%1）。");
inline constexpr char kJetDamagedSize[] = QT_TRANSLATE_NOOP("Pelmora", "文件长度不是整页");
inline constexpr char kJetDamagedHeader[] = QT_TRANSLATE_NOOP("Pelmora", "读不出文件头");
inline constexpr char kJetDamagedCatalog[] = QT_TRANSLATE_NOOP("Pelmora", "读不出表目录");
inline constexpr char kJetDamagedTable[] = QT_TRANSLATE_NOOP("Pelmora", "读不出“DataTable”的定义");
inline constexpr char kJetDamagedReader[] = QT_TRANSLATE_NOOP("Pelmora", "读取时出错");
inline constexpr char kJetDamagedTimeout[] = QT_TRANSLATE_NOOP("Pelmora", "读取 %1 秒仍未结束");
inline constexpr char kJetDamagedRows[] = QT_TRANSLATE_NOOP("Pelmora", "应有 %1 条记录，只读出 %2 条");
inline constexpr char kJetNoTable[] = QT_TRANSLATE_NOOP("Pelmora", "文件中没有“DataTable”表。");
inline constexpr char kJetNoColumn[] = QT_TRANSLATE_NOOP("Pelmora", "“DataTable”缺少“%1”列。");
inline constexpr char kJetColumnType[] = QT_TRANSLATE_NOOP("Pelmora", "“DataTable”的“%1”列不是整数列。");
// As for the cells of a sequence file (res/StringsRobust.h): %1 the line
// (numbered as in the record list), %2 the column, %3 what the cell holds
// (Str::kCellNull for an empty one), %4 and %5 the column's bounds.
inline constexpr char kJetBadCell[] = QT_TRANSLATE_NOOP("Pelmora", "第%1行“%2”列的值是%3，不是%4到%5之间的整数。");
// %1 the helper's size limit in MB.
inline constexpr char kJetDamagedReplySize[] = QT_TRANSLATE_NOOP("Pelmora", "读出的内容超过 %1 MB");
// %1 the folder where the helper belongs (the program's own).
inline constexpr char kJetNoReader[] =
    QT_TRANSLATE_NOOP("Pelmora", "找不到读取旧文件的辅助程序 pelmora-jetread（应在“%1”或安装目录中）。");
// %1 the helper, %2 the system's reason.
inline constexpr char kJetReaderNotStarted[] = QT_TRANSLATE_NOOP("Pelmora", "辅助程序“%1”无法启动（%2）。");
inline constexpr char kJetCancelled[] = QT_TRANSLATE_NOOP("Pelmora", "转换已取消。");
inline constexpr char kJetCannotRead[] = QT_TRANSLATE_NOOP("Pelmora", "读不出文件（%1）。");
inline constexpr char kJetCannotWrite[] = QT_TRANSLATE_NOOP("Pelmora", "不能在文件所在的文件夹中写入（%1）。");

// pelmora --import OLD.mdb NEW.mdb
inline constexpr char kImportUsage[] = QT_TRANSLATE_NOOP("Pelmora", "用法：pelmora --import 旧文件.mdb 新文件.mdb");
inline constexpr char kImportDone[] = QT_TRANSLATE_NOOP("Pelmora", "已转换“%1”→“%2”，共 %3 条记录。");
inline constexpr char kImportExists[] = QT_TRANSLATE_NOOP("Pelmora", "“%1”已经存在，不会覆盖。");
// After a conversion with lines to check: %1 the new file, %2 the sentence
// naming the lines (kJetRowsOutside).
inline constexpr char kImportRowsOutside[] = QT_TRANSLATE_NOOP("Pelmora", "“%1”：%2");
inline constexpr char kImportCannotWrite[] = QT_TRANSLATE_NOOP("Pelmora", "无法写入“%1”（%2）。");
}  // namespace Str
