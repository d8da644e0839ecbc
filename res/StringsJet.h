// Texts of the conversion of legacy Access (Jet) sequence files: the window's
// messages and the lines of "pelmora --import". UTF-8, as res/Strings.h.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
// What a conversion did: the file, its rows and where the original is now.
inline constexpr char kJetConverted[] =
    QT_TRANSLATE_NOOP("Pelmora", "“%1”是旧版 Access 动作文件，已转换为新格式并打开，共 %2 条记录。原文件保留为“%3”。");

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
inline constexpr char kJetCannotRead[] = QT_TRANSLATE_NOOP("Pelmora", "读不出文件（%1）。");
inline constexpr char kJetCannotWrite[] = QT_TRANSLATE_NOOP("Pelmora", "不能在文件所在的文件夹中写入（%1）。");

// pelmora --import OLD.mdb NEW.mdb
inline constexpr char kImportUsage[] = QT_TRANSLATE_NOOP("Pelmora", "用法：pelmora --import 旧文件.mdb 新文件.mdb");
inline constexpr char kImportDone[] = QT_TRANSLATE_NOOP("Pelmora", "已转换“%1”→“%2”，共 %3 条记录。");
inline constexpr char kImportExists[] = QT_TRANSLATE_NOOP("Pelmora", "“%1”已经存在，不会覆盖。");
inline constexpr char kImportCannotWrite[] = QT_TRANSLATE_NOOP("Pelmora", "无法写入“%1”（%2）。");
}  // namespace Str
